// Version installation services: where an installed copy of a file lies and whether it is in
// use, installing a file through a temporary copy, file times, deleting, and a file's version
// record for display. The program calls them through one UpdServices object, so tests can
// put a fake in place of the Linux one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The names of the temporary copies a version-up makes in a destination folder; those a run
// ended before its renames left are removed by the next run before it copies.
inline constexpr const char* kUpdTempPattern = "~SID*.TMP";

// Result bits of UpdServices::find_file.
namespace upd_find {
constexpr uint32_t cur_not_dest = 0x1;      // the installed copy is not in the destination folder
constexpr uint32_t file_in_use = 0x2;       // the installed copy is in use
constexpr uint32_t buffer_too_small = 0x4;  // a folder did not fit its buffer
}  // namespace upd_find

// Result bits of UpdServices::install_file.
namespace upd_inst {
constexpr uint32_t temp_file = 0x1;         // a temporary copy was left in the destination folder
constexpr uint32_t mismatch = 0x2;          // conflicts: the installed copy differs
constexpr uint32_t src_old = 0x4;           //   the new file is older
constexpr uint32_t diff_lang = 0x8;         //   another language
constexpr uint32_t diff_codepage = 0x10;    //   another code page
constexpr uint32_t diff_type = 0x20;        //   another type
constexpr uint32_t write_protected = 0x40;  // errors
constexpr uint32_t file_in_use = 0x80;
constexpr uint32_t out_of_space = 0x100;
constexpr uint32_t access_violation = 0x200;
constexpr uint32_t sharing_violation = 0x400;
constexpr uint32_t cannot_create = 0x800;
constexpr uint32_t cannot_delete = 0x1000;
constexpr uint32_t cannot_rename = 0x2000;
constexpr uint32_t cannot_delete_cur = 0x4000;
constexpr uint32_t out_of_memory = 0x8000;
constexpr uint32_t cannot_read_src = 0x10000;
constexpr uint32_t cannot_read_dst = 0x20000;
constexpr uint32_t buffer_too_small = 0x40000;
constexpr uint32_t conflicts = mismatch | src_old | diff_lang | diff_codepage | diff_type;
}  // namespace upd_inst

constexpr uint32_t kUpdForceInstall = 1;  // install_file flag: install despite a conflict
constexpr uint32_t kUpdSharedFile = 1;    // find_file flag: a file shared by several programs
constexpr size_t kUpdPathBuffer = 300;     // bytes of the folder buffers

// The fixed part of a file's version record.
struct UpdVersionInfo {
  bool has_root = true;  // false: a record without its root block
  uint32_t file_ms = 0, file_ls = 0;        // file version, most and least significant halves
  uint32_t product_ms = 0, product_ls = 0;  // product version
  uint32_t flags = 0;    // 1 debug, 2 pre-release, 4 patched, 8 private, 16 info, 32 special
  uint32_t os = 0;       // target system
  uint32_t type = 0, subtype = 0;
  bool has_translation = false;
  uint16_t language = 0, codepage = 0;
  std::vector<std::pair<std::string, std::string>> strings;  // key and value of that translation
};

class UpdServices {
 public:
  virtual ~UpdServices() = default;
  // Where file name belongs: flags (kUpdSharedFile), the application folder app_dir. Gives
  // upd_find bits, the folder of an installed copy (empty when there is none) and the
  // destination folder.
  virtual uint32_t find_file(uint32_t flags, const std::string& name, const std::string& app_dir,
                             std::string& cur_dir, std::string& dest_dir) = 0;
  // Installs src_dir\src_name as dest_dir\dst_name through a temporary copy in dest_dir,
  // whose name (without folder) goes to tmp_name. Gives upd_inst bits.
  virtual uint32_t install_file(uint32_t flags, const std::string& src_name, const std::string& dst_name,
                                const std::string& src_dir, const std::string& dest_dir,
                                const std::string& cur_dir, std::string& tmp_name) = 0;
  // The last-write time of an existing file; false when it cannot be opened.
  virtual bool file_time(const std::string& path, int64_t& time) = 0;
  virtual bool delete_file(const std::string& path) = 0;
  // The version record of a file; false when it has none or it cannot be read.
  virtual bool version_info(const std::string& path, UpdVersionInfo& info) = 0;
  // The name of a language number.
  virtual std::string language_name(uint16_t language) = 0;
};

// The services in force: the Linux ones unless a test set others.
UpdServices& upd_services();
// nullptr goes back to the Linux services.
void upd_set_services(UpdServices* services);

// The Linux services: the installed copy is the target file in the destination folder and is
// never in use; an install copies the source into a temporary file made exclusively in the
// destination folder (with the source's time and permissions) and renames it over the target;
// files carry no version record.
class UpdLinuxServices : public UpdServices {
 public:
  uint32_t find_file(uint32_t flags, const std::string& name, const std::string& app_dir, std::string& cur_dir,
                     std::string& dest_dir) override;
  uint32_t install_file(uint32_t flags, const std::string& src_name, const std::string& dst_name,
                        const std::string& src_dir, const std::string& dest_dir, const std::string& cur_dir,
                        std::string& tmp_name) override;
  bool file_time(const std::string& path, int64_t& time) override;
  bool delete_file(const std::string& path) override;
  bool version_info(const std::string& path, UpdVersionInfo& info) override;
  std::string language_name(uint16_t language) override;
};
