// A stand-in for the recognition and calculation programs: appends to probe.log of
// $VERTA_ROOT its own file name, its argument and the record count in the header of project
// 1's status table, which reaches the file only when the input program closed its tables;
// then ends.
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
  std::ofstream(std::string(root) + "/probe.log", std::ios::app)
      << name << " " << (argc > 1 ? argv[1] : "") << " " << count << "\n";
  return 0;
}
