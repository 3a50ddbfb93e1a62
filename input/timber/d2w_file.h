// Timber data file reader: the lines and numbers of a .D2W file (or of a master text file)
// held in memory, read with the rules of formatted text input but bounded: whole lines cut
// to their buffer, numbers converted by hand, never past the end of the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class D2wFile {
 public:
  // Opens a file read-only and takes all its bytes; false when it cannot be opened.
  bool open(std::string_view winpath);
  // Takes bytes from memory (a copy).
  void open_bytes(std::string_view bytes);

  bool at_end() const { return pos_ >= data_.size(); }
  // Bytes not read yet, and the position of the next byte.
  size_t remaining() const { return data_.size() - pos_; }
  size_t tell() const { return pos_; }

  // Reads the next line as fgets with a buffer of limit bytes would give it, its line end
  // removed: a CR LF or LF line end is taken off, a longer line is read whole and its text cut
  // to limit - 1 bytes on a character boundary. False at the end of the bytes. ended tells
  // whether the line had a line end.
  bool read_line(std::string& text, int limit, bool* ended = nullptr);

  // Skips the rest of the current line up to and including its line end.
  void skip_line();
  // Skips white space, line ends included.
  void skip_space();

  // One conversion each, after skipping white space; false (and the position at the start
  // of the value) when nothing converts. Integers beyond the 64-bit range are clamped to it
  // before their low bits are kept; reals follow strtod in the C locale.
  bool scan_int(int64_t& value);
  bool scan_real(double& value);

 private:
  std::string data_;
  size_t pos_ = 0;
};

// One formatted read of a line, as one call of a scanf-style conversion string: each value
// skips white space first; the first value that does not convert stops the read, leaving it
// and every later value of this read as they were; nl() is a final "\n" of the string and
// swallows the white space that follows (unless a value failed).
class D2wScan {
 public:
  explicit D2wScan(D2wFile& file) : f_(file) {}

  D2wScan& hd(int16_t& v);             // "%hd"
  D2wScan& hd(int32_t& cell);          // "%hd" into a 32-bit cell: only its low 16 bits
  D2wScan& d(int32_t& v);              // "%d"
  D2wScan& g(float& v);                // "%g" / "%f"
  D2wScan& g(int32_t& bits) = delete;
  D2wScan& lf(double& v);              // "%lf" / "%lg"
  D2wScan& hd(int16_t* v, int n);
  D2wScan& hd(int32_t* cells, int n);
  D2wScan& g(float* v, int n);
  D2wScan& skip_hd(int n = 1);         // values read and dropped
  D2wScan& skip_d(int n = 1);
  D2wScan& skip_g(int n = 1);
  D2wScan& nl();

  bool ok() const { return ok_; }
  // Values converted so far by this read.
  int count() const { return count_; }

 private:
  bool int_value(int64_t& v);
  bool real_value(double& v);

  D2wFile& f_;
  bool ok_ = true;
  int count_ = 0;
};

// A double cut to a float as the conversion of a read value: beyond the float range it
// becomes the infinity of its sign.
float d2w_to_float(double v);
