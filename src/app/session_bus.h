#pragma once
// Whether a D-Bus session bus can be had at all, for SDL's start.
#include <string>

// With no session bus named (DBUS_SESSION_BUS_ADDRESS unset) and none at its usual place
// ($XDG_RUNTIME_DIR/bus), libdbus forks and tries to run dbus-launch to start one; when there is
// no dbus-launch to run (not in `bindir`, nor on PATH, which execvp would search), that attempt
// cannot succeed, and only costs the fork. True in that case. Null arguments stand for unset
// variables.
bool NoSessionBusCanBeHad(const char* address, const char* runtime_dir, const char* path,
                          const std::string& bindir = "/usr/bin");

// An address that fails at once, without a fork: SDL is told it while it starts, so that it goes
// on without the bus exactly as when the attempt to start one fails.
inline constexpr const char* kNoSessionBus = "unix:path=/dev/null/no-session-bus";
