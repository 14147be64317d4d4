// Files the program writes into a folder that will not take them: a folder
// that has gone, a directory standing where the file must be created, a
// read-only folder. Each write fails quietly; the state and every file that
// was there stay as they were.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdlib.h>
#include <string>
#include <tuple>

#include "ide/ide_bridge.h"
#include "settings/settings_file.h"
#include "tests/support/test_program.h"
#include "viewers/hub_viewer.h"

namespace owlet::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kOwletWindow = 1;
constexpr uint64_t kIdeWindow = 2;

// An IDE whose editor holds a source, and nothing else on the desktop.
class IdeDesktop : public Desktop {
public:
  std::vector<uint64_t> TopLevelWindows() override { return {kIdeWindow, kOwletWindow}; }
  std::string WindowTitle(uint64_t window) override {
    return window == kIdeWindow ? "Propeller Tool - blink" : window == kOwletWindow ? "OWLET" : "";
  }
  bool IsWindow(uint64_t window) override { return window == kIdeWindow || window == kOwletWindow; }
  void SetForegroundWindow(uint64_t window) override { foreground_ = window; }
  uint64_t GetForegroundWindow() override { return foreground_; }
  void KeyDown(uint8_t) override {}
  void KeyUp(uint8_t) override {}
  std::string ClipboardText() override { return clipboard; }
  uint64_t OwletMainWindow() override { return kOwletWindow; }

  std::string clipboard = "DAT\r\n  org 0\r\n  nop";

private:
  uint64_t foreground_ = kOwletWindow;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file under the folder with its contents, and every directory.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink()) {
      out[it->path().string()] = "-> " + fs::read_symlink(it->path()).string();
    } else {
      out[it->path().string()] = it->is_directory() ? "<dir>" : ReadAll(it->path());
    }
  }
  return out;
}

class WorkFolder;

struct FileOperation {
  const char* name;
  const char* file;
  void (*prepare)(WorkFolder&);
  void (*run)(WorkFolder&);
  void (*expectStateKept)(WorkFolder&);
};

struct Blocker {
  const char* name;
  bool (*block)(const fs::path& folder, const std::string& file);  // false: cannot here
};

void PrintTo(const FileOperation& operation, std::ostream* out) { *out << operation.name; }
void PrintTo(const Blocker& blocker, std::ostream* out) { *out << blocker.name; }

// Each test runs in a fresh working folder of its own.
class WorkFolder : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "owlet-robust-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fs::current_path(folder);
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
  }

public:
  TestProgram p;
  IdeDesktop desktop;
  HubViewer viewer;
  fs::path folder;

private:
  fs::path previous_;
};

class FileWriteTest : public WorkFolder, public ::testing::WithParamInterface<std::tuple<FileOperation, Blocker>> {};

const FileOperation kOperations[] = {
    {"FetchSource", "asmsource.spin",
     [](WorkFolder& t) { t.p.st().SourcePath = "old.spin"; },
     [](WorkFolder& t) { FetchSource(t.p.cx, t.desktop); },
     [](WorkFolder& t) { EXPECT_EQ(t.p.st().SourcePath, "old.spin"); }},
    {"SaveHubPage", "longdata.txt",
     [](WorkFolder& t) {
       t.p.st().SpinPath = t.folder.string() + "/";
       for (size_t i = 0; i < t.p.st().HubPage.size(); ++i) t.p.st().HubPage[i] = static_cast<uint8_t>(i * 7);
       t.viewer.AddressField = "save";
     },
     [](WorkFolder& t) { SaveHubPage(t.p.cx, t.viewer); },
     [](WorkFolder& t) {
       EXPECT_EQ(t.viewer.AddressField, "save") << "no \"done\" for a file not written";
       EXPECT_EQ(t.p.st().HubPage[3], 21);
     }},
    {"WriteSettings", "OWLET.ini",
     [](WorkFolder& t) { t.p.st().ComNr = 9; },
     [](WorkFolder& t) { WriteSettings(t.p.cx, t.p.st().ProgramDir + "OWLET.ini"); },
     [](WorkFolder& t) { EXPECT_EQ(t.p.st().ComNr, 9); }},
};

const Blocker kBlockers[] = {
    {"DirectoryInItsPlace",
     [](const fs::path& folder, const std::string& file) {
       fs::create_directory(folder / file);
       std::ofstream(folder / file / "kept.txt") << "old";
       return true;
     }},
    {"FolderRemoved",
     [](const fs::path& folder, const std::string&) {
       fs::remove_all(folder);
       return true;
     }},
    {"ReadOnlyFolder",
     [](const fs::path& folder, const std::string& file) {
       std::ofstream(folder / file) << "old contents";
       std::ofstream(folder / "other.txt") << "other";
       const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
       fs::permissions(folder / file, readOnly);
       fs::permissions(folder, readOnly | fs::perms::owner_exec);
       // Permissions do not stop the superuser.
       return geteuid() != 0;
     }},
};

TEST_P(FileWriteTest, FailsWithoutLosingAnything) {
  const auto& [operation, blocker] = GetParam();
  operation.prepare(*this);
  if (!blocker.block(folder, operation.file)) GTEST_SKIP() << "the folder cannot be blocked this way here";
  const auto before = Snapshot(folder);
  const size_t boxes = p.ui.messageBoxes.size();

  operation.run(*this);

  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_EQ(p.ui.messageBoxes.size(), boxes) << "a file write fails without a word";
  operation.expectStateKept(*this);
}

// A full disk: the file is created, but what is written never lands.
// Writing through a link to /dev/full fails as a full disk does.
class FullDisk : public WorkFolder, public ::testing::WithParamInterface<FileOperation> {};

TEST_P(FullDisk, AFileThatCannotBeWrittenFullyCountsAsNotWritten) {
  const FileOperation& operation = GetParam();
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  operation.prepare(*this);
  fs::create_symlink("/dev/full", folder / operation.file);

  operation.run(*this);

  EXPECT_TRUE(p.ui.messageBoxes.empty());
  operation.expectStateKept(*this);
}

// A disk that runs out while the file is written: a small tmpfs of its own
// where the test may mount one (as root), else a limit on the size of the
// files this process writes, which fails a write beyond it as a full disk
// does.
class DiskRunsOut : public WorkFolder {
protected:
  static constexpr size_t kRoom = 64 * 1024;

  void SetUp() override {
    WorkFolder::SetUp();
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(kRoom)).c_str()) == 0;
    if (mounted_) {
      fs::current_path(folder);  // into the new file system
      return;
    }
    getrlimit(RLIMIT_FSIZE, &limit_);
    signal(SIGXFSZ, SIG_IGN);
  }
  void TearDown() override {
    if (mounted_) {
      fs::current_path(fs::temp_directory_path());
      umount2(folder.c_str(), MNT_DETACH);
    } else {
      setrlimit(RLIMIT_FSIZE, &limit_);
      signal(SIGXFSZ, SIG_DFL);
    }
    WorkFolder::TearDown();
  }
  // From here on the disk takes no more than kRoom bytes in all.
  void Fill() {
    if (mounted_) return;
    const rlimit full{kRoom, limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
  }
  // Text far beyond the room the disk has.
  static std::string Huge() { return std::string(4 * kRoom, 'x'); }

private:
  bool mounted_ = false;
  rlimit limit_{};
};

TEST_F(DiskRunsOut, GetAsmCodeKeepsTheOldSourceAndSaysItCouldNotSaveTheNewOne) {
  std::ofstream("asmsource.spin", std::ios::binary) << "DAT\r\n  org 0\r\n  mov a, b\r\n";
  p.st().SourcePath = "asmsource.spin";  // fetched before
  desktop.clipboard = "DAT\r\n  org 0\r\n  nop ' " + Huge();
  Fill();

  GetAsmCode(p.cx, desktop);

  EXPECT_EQ(ReadAll("asmsource.spin"), "DAT\r\n  org 0\r\n  mov a, b\r\n");
  EXPECT_EQ(Snapshot(folder).size(), 1u) << "nothing is left beside it";
  EXPECT_EQ(p.st().SourcePath, "asmsource.spin");
  // The old source is loaded again, and the message outlasts the load's own.
  EXPECT_NE(std::find(p.components.calls.begin(), p.components.calls.end(), "ScanSource asmsource.spin"), p.components.calls.end());
  EXPECT_EQ(p.ui.status[1], "asmsource.spin could not be saved");
}

TEST_F(DiskRunsOut, SaveSettingsKeepsTheOldFileAndLeavesNothingBeside) {
  std::ofstream("OWLET.ini", std::ios::binary) << "[Config]\r\nComNr=9\r\n";
  p.st().BinPath = Huge();
  Fill();

  WriteSettings(p.cx, "OWLET.ini");

  EXPECT_EQ(ReadAll("OWLET.ini"), "[Config]\r\nComNr=9\r\n");
  EXPECT_EQ(Snapshot(folder).size(), 1u) << "nothing is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Files, FullDisk, ::testing::ValuesIn(kOperations),
                         [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(Folders, FileWriteTest,
                         ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::ValuesIn(kBlockers)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace owlet::testing
