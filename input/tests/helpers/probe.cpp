// A stand-in for the recognition and calculation programs: appends to probe.log of
// $VERTA_ROOT its own file name, its argument and the record count in the header of project
// 1's status table, which reaches the file only when the input program closed its tables;
// then ends. As the recognition program, it marks the recognition's two steps done in the
// status record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("VERTA_ROOT");
  if (!root) return 1;
  std::string name = argv[0];
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  int32_t count = -1;
  std::ifstream status(std::string(root) + "/c/ODRIX4DATA/zd001/CCPM.DAT", std::ios::binary);
  char header[28] = {};
  if (status.read(header, sizeof header)) std::memcpy(&count, header + 24, sizeof count);
  status.close();
  std::ofstream(std::string(root) + "/probe.log", std::ios::app)
      << name << " " << (argc > 1 ? argv[1] : "") << " " << count << "\n";
  if (name == "YUSK4.EXE" && count > 0) {
    std::fstream record(std::string(root) + "/c/ODRIX4DATA/zd001/CCPM.DAT", std::ios::binary | std::ios::in | std::ios::out);
    uint32_t bits = 0;
    record.seekg(40);
    record.read(reinterpret_cast<char*>(&bits), sizeof bits);
    bits |= 0x3;
    record.seekp(40);
    record.write(reinterpret_cast<const char*>(&bits), sizeof bits);
  }
  return 0;
}
