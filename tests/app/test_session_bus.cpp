// The session bus is given up at SDL's start only when libdbus could not have one either: none
// named, none at its usual place, and no dbus-launch anywhere it would look.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session_bus.h"

namespace {

namespace fs = std::filesystem;

class SessionBusTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("irventa-session-bus-" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    for (const char* sub : {"runtime", "socket", "bin", "plain", "other"})
      fs::create_directories(dir / sub);
    std::ofstream(dir / "runtime" / "bus") << "a file, not a socket";
    Launcher(dir / "bin", 0755);
    Launcher(dir / "plain", 0644);                        // not runnable
    fs::create_directory(dir / "other" / "dbus-launch");  // a folder of that name
    // A listening socket, as a session bus leaves at $XDG_RUNTIME_DIR/bus.
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir / "socket" / "bus").string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override {
    close(fd_);
    fs::remove_all(dir);
  }
  static void Launcher(const fs::path& folder, mode_t mode) {
    std::ofstream(folder / "dbus-launch") << "#!/bin/sh\n";
    chmod((folder / "dbus-launch").c_str(), mode);
  }
  std::string At(const char* sub) const { return (dir / sub).string(); }
  int fd_ = -1;
};

TEST_F(SessionBusTest, GivenUpOnlyWhenNoneIsNamedFoundOrLaunchable) {
  const std::string none = At("plain") + ":" + At("other");
  const std::string with_launcher = At("plain") + ":" + At("bin");
  struct Case {
    const char* what;
    const char* address;
    std::string runtime, path, bindir;
    bool given_up;
  };
  const Case cases[] = {
      {"nothing to be had", nullptr, At("runtime"), none, At("plain"), true},
      {"an address named", "unix:path=/x", At("runtime"), none, At("plain"), false},
      {"a bus at the runtime place", nullptr, At("socket"), none, At("plain"), false},
      {"dbus-launch on PATH", nullptr, At("runtime"), with_launcher, At("plain"), false},
      {"dbus-launch where libdbus looks first", nullptr, At("runtime"), none, At("bin"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NoSessionBusCanBeHad(c.address, c.runtime.c_str(), c.path.c_str(), c.bindir),
              c.given_up);
  }
  // Unset runtime folder and PATH: the system's default path is searched.
  const bool system_has_one =
      access("/bin/dbus-launch", X_OK) == 0 || access("/usr/bin/dbus-launch", X_OK) == 0;
  EXPECT_EQ(NoSessionBusCanBeHad(nullptr, nullptr, nullptr, At("plain")), !system_has_one);
}

}  // namespace
