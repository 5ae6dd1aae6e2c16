// Replays harnesses over their corpus: qy_fuzz_replay <harness> <file or
// folder>... runs the harness on each file (a folder: every file in it, in
// name order); qy_fuzz_replay --all <corpus> runs every harness over
// <corpus>/<harness>/. A broken property aborts with its report.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/Fuzz.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesOf(const fs::path& path) {
  std::vector<fs::path> files;
  if (fs::is_directory(path)) {
    for (const auto& entry : fs::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
  } else if (fs::is_regular_file(path)) {
    files.push_back(path);
  }
  return files;
}

int Replay(const char* name, qy::fuzz::Harness harness, const std::vector<fs::path>& files) {
  for (const fs::path& file : files) {
    std::fprintf(stderr, "%s %s\n", name, file.filename().c_str());
    harness(qy::fuzz::ReadBytes(file));
  }
  std::printf("%s: %zu inputs replayed\n", name, files.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--all") {
    for (const auto& h : qy::fuzz::Harnesses()) Replay(h.name, h.run, FilesOf(fs::path(argv[2]) / h.name));
    return 0;
  }
  const qy::fuzz::Harness harness = argc >= 3 ? qy::fuzz::Find(argv[1]) : nullptr;
  if (!harness) {
    std::fprintf(stderr, "usage: %s <harness> <file or folder>... | --all <corpus>\nharnesses:", argv[0]);
    for (const auto& h : qy::fuzz::Harnesses()) std::fprintf(stderr, " %s", h.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::vector<fs::path> more = FilesOf(argv[i]);
    if (more.empty()) {
      std::fprintf(stderr, "%s: no input at %s\n", argv[1], argv[i]);
      return 2;
    }
    files.insert(files.end(), more.begin(), more.end());
  }
  return Replay(argv[1], harness, files);
}
