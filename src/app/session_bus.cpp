#include "app/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

bool NoSessionBusCanBeHad(const char* address, const char* runtime_dir, const char* path,
                          const std::string& bindir) {
  if (address) return false;
  if (runtime_dir && *runtime_dir) {
    struct stat bus;
    const std::string socket = std::string(runtime_dir) + "/bus";
    if (stat(socket.c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return false;
  }
  auto runnable = [](const std::string& dir) {
    // An empty entry of PATH is the current directory, as execvp takes it.
    const std::string file = (dir.empty() ? std::string(".") : dir) + "/dbus-launch";
    struct stat st;
    return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0;
  };
  if (runnable(bindir)) return false;
  // Without PATH, execvp searches the system's default one.
  std::istringstream dirs(path ? path : "/bin:/usr/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (runnable(dir)) return false;
  // A PATH ending in ':' ends with the current directory.
  if (path && *path && std::string(path).back() == ':' && runnable("")) return false;
  return true;
}
