// Two processes on one folder machine, as the add-in inside its host and the
// separate dialog program run: each sees the other's registry changes while
// both keep the machine open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/Machine.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform {
namespace {

// A one-byte message channel between the two processes.
class Pipe {
public:
  Pipe() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }
  bool Send(char c) { return fds_[1] >= 0 && write(fds_[1], &c, 1) == 1; }
  // False when the other side closed its end without sending.
  bool Receive(char expected) {
    char c = 0;
    return fds_[0] >= 0 && read(fds_[0], &c, 1) == 1 && c == expected;
  }

private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

std::string ReadText(Registry& reg, const std::string& path, const std::string& name) {
  HKEY key = 0;
  if (reg.RegOpenKeyEx(HKEY_CURRENT_USER, path, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char text[64] = {};
  std::uint32_t cb = sizeof text - 1;
  const long rc = reg.RegQueryValueEx(key, name, nullptr, reinterpret_cast<std::uint8_t*>(text), &cb);
  reg.RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

bool WriteText(Registry& reg, const std::string& path, const std::string& name, const std::string& text) {
  HKEY key = 0;
  if (reg.RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, &key, nullptr) != ERROR_SUCCESS) return false;
  const long rc = reg.RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                    static_cast<std::uint32_t>(text.size() + 1));
  reg.RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// The child's side; its answer is the exit code (0: every step went right).
int RunChild(const std::filesystem::path& folder, Pipe& toChild, Pipe& toParent) {
  auto machine = Machine::Open(folder);
  Registry& reg = machine->registry();
  if (!toParent.Send('o')) return 10;  // open
  if (!toChild.Receive('w')) return 11;
  if (ReadText(reg, "Software\\Shared", "FromParent") != "parent wrote this") return 12;
  if (!WriteText(reg, "Software\\Shared", "FromChild", "child wrote this")) return 13;
  if (reg.RegDeleteKey(HKEY_CURRENT_USER, "Software\\Shared\\Doomed") != ERROR_SUCCESS) return 14;
  if (!toParent.Send('w')) return 15;
  if (!toChild.Receive('d')) return 16;  // keep the machine open until the parent is done
  return 0;
}

TEST(RegistrySharingTest, TwoProcessesSeeEachOthersWritesAtOnce) {
  testing::TempFolder folder;
  Pipe toChild, toParent;

  // No database is open in this process yet: the child starts clean.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    toChild.CloseWrite();
    toParent.CloseRead();
    const int code = [&] {
      try {
        return RunChild(folder.path(), toChild, toParent);
      } catch (...) {
        return 20;
      }
    }();
    _exit(code);
  }
  toChild.CloseRead();
  toParent.CloseWrite();

  bool ok = false;
  [&] {
    ASSERT_TRUE(toParent.Receive('o')) << "child did not open the machine";
    auto machine = Machine::Open(folder.path());
    Registry& reg = machine->registry();
    HKEY doomed = 0;
    ASSERT_EQ(reg.RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Shared\\Doomed", 0, &doomed, nullptr), 0);
    ASSERT_TRUE(WriteText(reg, "Software\\Shared", "FromParent", "parent wrote this"));
    ASSERT_TRUE(toChild.Send('w'));

    ASSERT_TRUE(toParent.Receive('w')) << "child failed before writing";
    EXPECT_EQ(ReadText(reg, "Software\\Shared", "FromChild"), "child wrote this");
    // The key the child deleted is gone for the handle this process holds.
    std::uint32_t cb = 0;
    EXPECT_EQ(reg.RegQueryValueEx(doomed, "x", nullptr, nullptr, &cb), ERROR_KEY_DELETED);
    EXPECT_EQ(reg.RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared\\Doomed", KEY_READ, &doomed), ERROR_FILE_NOT_FOUND);
    ok = true;
  }();
  toChild.Send('d');
  toChild.CloseWrite();  // a child still waiting sees the end of the pipe

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace qy::platform
