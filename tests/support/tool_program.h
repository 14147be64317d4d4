#pragma once
// A real program of the project (owlet-sim, owlet-build) run in a
// temporary folder of its own, its standard output and error caught in
// files.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "p8x32a/byte_order.h"
#include "core/serial_port.h"

namespace owlet::sim {

class ToolProgram : public testing::Test {
protected:
  explicit ToolProgram(std::string binary) : binary_(std::move(binary)) {}

  void SetUp() override {
    char pattern[] = "/tmp/owlet-sim-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }

  // Starts the program in the folder with its standard output going to
  // out.txt, its standard error to err.txt.
  pid_t Start(const std::vector<std::string>& args) { return StartProgram(binary_, args); }

  // Another program of the project, in the same folder.
  pid_t StartProgram(const std::string& program, const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(127);
      int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (fileSizeLimit_ != RLIM_INFINITY) {
        // A write beyond the limit then fails as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit_, fileSizeLimit_};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv;
      std::string binary = program;
      argv.push_back(binary.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }

  // The programs started from now on write no file beyond this size: a
  // disk that is full for them alone.
  void LimitFileSize(rlim_t bytes) { fileSizeLimit_ = bytes; }

  int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }
  int RunProgram(const std::string& program, const std::vector<std::string>& args) {
    return Wait(StartProgram(program, args));
  }

  std::string Stdout() const { return FileText("out.txt"); }
  std::string Stderr() const { return FileText("err.txt"); }
  // Both, for a message that may go to either.
  std::string Output() const { return Stdout() + Stderr(); }

  std::string FileText(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits (bounded) until the text shows up in the program's output.
  bool AwaitOutput(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static void Send(SerialPort& port, char letter, uint32_t value) {
    uint8_t packet[4] = {0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value),
                         static_cast<uint8_t>(value >> 8)};
    port.Write(packet, 4);
  }

  static std::vector<uint8_t> Ask(SerialPort& port, char letter, uint32_t value, int n) {
    Send(port, letter, value);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    bytes.resize(static_cast<size_t>(port.Read(bytes.data(), n)));
    return bytes;
  }

  static uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t address) {
    return 4 * address + 4 <= bytes.size() ? p8x32a::LittleEndianLong(&bytes[4 * address]) : 0;
  }

  // Written beside and renamed into place, so that a running owlet-sim
  // watching the file never sees it half written.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string part = Path(name + ".part");
    {
      std::ofstream out(part, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(part, Path(name));
  }

  static std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string binary_;
  std::string dir_;
  pid_t pid_ = -1;
  rlim_t fileSizeLimit_ = RLIM_INFINITY;
};

#ifdef OWLET_SIM_BINARY
class OwletSimProgram : public ToolProgram {
protected:
  OwletSimProgram() : ToolProgram(OWLET_SIM_BINARY) {}
};
#endif

}  // namespace owlet::sim
