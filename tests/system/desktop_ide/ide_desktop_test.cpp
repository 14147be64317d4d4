// The IDE bridge on a real desktop with a window manager: the program's own
// windows in this process, the fake IDE and owlet-sim as child processes
// on the same example in a fresh working folder. The user's keys come from
// xdotool; the program presses its own keys into the fake IDE through XTest
// and takes the text from the real X clipboard.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/desktop_session.h"
#include "tests/system/desktop_ide/fake_ide_session.h"
#include "tests/support/qt_app.h"
#include "app/desktop_program.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using testing::HoldsDevice;
using testing::PumpUntil;
using testing::XdoTool;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

constexpr const char* kIdeTitle = "Propeller Tool - demo.spin";
constexpr const char* kExample = "blink.spin";
constexpr const char* kLink = "COM6";

// The example's first user instruction, at cog address $00C, and the edit
// typed over it, with their longs worked out by hand: MOV with the result
// flag, condition always, destination DIRA ($1F6), source register ledmask
// ($012); the edit takes the immediate #7 instead.
constexpr const char* kStartLine = "start         mov     dira, ledmask";
constexpr const char* kEditedLine = "start         mov     dira, #7";
constexpr const char* kStartCode = "00C A0BFEC12";
constexpr const char* kEditedCode = "00C A0FFEC07";

std::string Key(const std::string& keys) { return "key --clearmodifiers " + keys; }
std::string Id(uint64_t window) { return std::to_string(window); }

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A file's text as the fake IDE's editor copies it: lines ended by LF.
std::string EditorText(std::string bytes) {
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at)) {
    bytes.erase(at, 1);
  }
  return bytes;
}

bool HasLine(const std::string& lines, const std::string& line) {
  std::istringstream in(lines);
  for (std::string each; std::getline(in, each);) {
    if (each == line) return true;
  }
  return false;
}

class IdeDesktop : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = testing::DesktopMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    sim_ = std::make_unique<testing::SimSession>(kExample);
    ASSERT_TRUE(sim_->Started()) << "owlet-sim did not link COM6";
    const fs::path dir = sim_->Folder();
    // The fake IDE's F10: note the files this process holds at that moment,
    // have owlet-sim load the saved source, as the IDE loads the chip, and
    // leave a mark when the load is over. owlet-sim also loads again when it
    // notices the saved file, up to 0.3 s later; only after that is the chip
    // settled, as it is when a real IDE has finished.
    const std::string script = "readlink /proc/" + std::to_string(getpid()) + "/fd/* > '" +
                               (dir / "fds-at-load").string() + "'; kill -HUP " +
                               std::to_string(sim_->Pid()) + "; sleep 0.6; touch '" +
                               (dir / "loaded").string() + "'";
    ide_ = std::make_unique<testing::FakeIdeSession>(kIdeTitle, dir / kExample, script);
    ASSERT_NE(ide_->Window(), 0u) << "the fake IDE did not show its window";

    testing::TestApp(false);
    owlet_ = std::make_unique<DesktopProgram>();
    owlet_->Start();
    main_ = owlet_->host().MainWindowWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    device_ = fs::canonical(kLink).string();
  }

  void TearDown() override {
    if (owlet_) owlet_->Shutdown();
    owlet_.reset();
    ide_.reset();
    sim_.reset();
  }

  DebugState& st() { return owlet_->program().st(); }
  std::string Status(int field) { return owlet_->host().StatusField(field)->text().toStdString(); }
  bool Checked(MenuId id) { return owlet_->host().Action(id)->isChecked(); }
  uint64_t MainId() { return static_cast<uint64_t>(main_->winId()); }

  // The first column of the row of a cog address, in the listing's rows and
  // as the list on the screen shows it (empty when they differ).
  std::string CodeAt(int32_t address) {
    const int32_t row = st().LineMap[static_cast<size_t>(address)];
    const Listing& listing = owlet_->program().listing();
    if (row <= 0 || row >= static_cast<int32_t>(listing.Rows.size())) return "";
    const std::string& text = listing.Rows[static_cast<size_t>(row)].AddrText;
    const QAbstractItemModel* shown = owlet_->host().ListingView()->model();
    return shown->index(row, 0).data().toString().toStdString() == text ? text : "";
  }

  bool Activate(uint64_t window) { return XdoTool({"windowactivate --sync " + Id(window)}, kPump); }

  // The user brings the minimised main window back, as from the task bar.
  // No --sync: the tool windows that come back with it may take the focus,
  // so the callers wait for what they expect instead.
  bool RestoreMain() { return XdoTool({"windowactivate " + Id(MainId())}, kPump); }

  // F2 pressed in the main window, and the wait for the load that ends it.
  bool GetAsmCode() {
    if (!Activate(MainId()) || !XdoTool({Key("F2")}, kPump)) return false;
    return PumpUntil([&] { return Status(0).rfind("@$", 0) == 0; }, 10000, kPump);
  }

  // The user types the edit over the first instruction in the fake IDE.
  // The lines above the start line in the example.
  static int StartLineIndex() {
    std::istringstream text(FileBytes(fs::path(OWLET_EXAMPLES) / kExample));
    int index = 0;
    for (std::string line; std::getline(text, line) && line.rfind(kStartLine, 0) != 0;) ++index;
    return index;
  }

  bool EditStartLine() {
    return Activate(ide_->Window()) &&
           XdoTool({Key("ctrl+Home"), Key("--repeat " + std::to_string(StartLineIndex()) + " Down"),
                    Key("Home shift+End"), std::string("type '") + kEditedLine + "'"},
                   kPump);
  }

  std::unique_ptr<testing::SimSession> sim_;
  std::unique_ptr<testing::FakeIdeSession> ide_;
  std::unique_ptr<DesktopProgram> owlet_;
  QMainWindow* main_ = nullptr;
  std::string device_;  // the pseudo-terminal behind COM6
};

TEST_F(IdeDesktop, GetAsmCodeTakesTheIdeTextAndShowsTheChipsCode) {
  ASSERT_TRUE(GetAsmCode()) << "status: " << Status(0) << " / " << Status(1);

  EXPECT_EQ(st().IdeWindow, ide_->Window());
  EXPECT_EQ(st().SourcePath, "asmsource.spin");
  EXPECT_EQ(FileBytes("asmsource.spin"), EditorText(FileBytes(kExample)) + "\r\n");
  EXPECT_EQ(main_->windowTitle().toStdString(), "OWLET - demo.spin");
  EXPECT_EQ(Status(0), "@$18 in MainRAM");

  // The codes come from the chip: owlet-sim assembled the same file.
  struct Row {
    int32_t address;
    const char* code;
    const char* line;
  };
  const Row rows[] = {
      {0x00C, kStartCode, kStartLine},
      {0x00D, "00D 6CBFE812", "xor     outa, ledmask"},  // XOR, destination OUTA ($1F4)
      {0x012, "012 00010000", "ledmask       long    |< LED"},
      {0x013, "013 01312D00", "delay         long    20_000_000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(CodeAt(row.address), row.code);
    const int32_t index = st().LineMap[static_cast<size_t>(row.address)];
    ASSERT_GT(index, 0);
    EXPECT_NE(owlet_->program().listing().Rows[static_cast<size_t>(index)].LineText.find(row.line),
              std::string::npos);
  }
  EXPECT_EQ(st().CurrentPc, kUserCodeStart);
  EXPECT_TRUE(st().PortOpen());
  EXPECT_TRUE(Checked(MenuId::ComOpenClose));
  // The fetch ends with the program in front again.
  EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == main_; }, 3000, kPump));

  PumpUntil([] { return false; }, 300, kPump);  // painted
  EXPECT_TRUE(QGuiApplication::primaryScreen()
                  ->grabWindow(main_->winId())
                  .save(OWLET_ARTIFACTS "/ide_get_asm_code.png"));
}

TEST_F(IdeDesktop, UploadCodeFreesThePortWhileTheIdeLoadsThenShowsTheEditedCode) {
  ASSERT_TRUE(GetAsmCode()) << "status: " << Status(0) << " / " << Status(1);
  ASSERT_EQ(CodeAt(0x00C), kStartCode);
  // The probe sees the open port among this process's files.
  ASSERT_TRUE(HoldsDevice(getpid(), kLink));
  ASSERT_TRUE(EditStartLine());

  ASSERT_TRUE(Activate(MainId()));
  ASSERT_TRUE(XdoTool({Key("F11")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return CodeAt(0x00C) == kEditedCode; }, 30000, kPump))
      << "code " << CodeAt(0x00C) << ", status: " << Status(1);

  // F10 reached the fake IDE, which saved the edit.
  ASSERT_TRUE(fs::exists("loaded"));
  const std::string saved = FileBytes(kExample);
  EXPECT_NE(saved.find(kEditedLine), std::string::npos);
  EXPECT_EQ(saved.find(kStartLine), std::string::npos);
  // When the IDE loaded, the port was not held; it is open again now.
  const std::string atLoad = FileBytes("fds-at-load");
  ASSERT_FALSE(atLoad.empty()) << "no list of the open files";
  EXPECT_FALSE(HasLine(atLoad, device_)) << "the port was held while the IDE loaded";
  EXPECT_TRUE(st().PortOpen());
  EXPECT_TRUE(HoldsDevice(getpid(), kLink));
  EXPECT_TRUE(Checked(MenuId::ComOpenClose));

  EXPECT_EQ(FileBytes("asmsource.spin"), EditorText(saved) + "\r\n");
  EXPECT_EQ(Status(0), "@$18 in MainRAM");
  EXPECT_EQ(st().CurrentPc, kUserCodeStart);
}

TEST_F(IdeDesktop, AutoModeFreesThePortWhileMinimisedAndReloadsTheEditOnRestore) {
  ASSERT_TRUE(Checked(MenuId::AutoMode));  // the default without a settings file
  ASSERT_TRUE(GetAsmCode()) << "status: " << Status(0) << " / " << Status(1);
  ASSERT_EQ(CodeAt(0x00C), kStartCode);
  ASSERT_TRUE(HoldsDevice(getpid(), kLink));

  ASSERT_TRUE(XdoTool({"windowminimize --sync " + Id(MainId())}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return !st().PortOpen(); }, 5000, kPump)) << "the port stayed open";
  EXPECT_FALSE(Checked(MenuId::ComOpenClose));
  EXPECT_FALSE(HoldsDevice(getpid(), kLink));

  // Meanwhile the user edits, compiles and loads in the IDE.
  ASSERT_TRUE(EditStartLine());
  ASSERT_TRUE(XdoTool({Key("F10")}, kPump));
  ASSERT_TRUE(PumpUntil([] { return fs::exists("loaded"); }, 5000, kPump));
  EXPECT_FALSE(HasLine(FileBytes("fds-at-load"), device_));
  EXPECT_EQ(CodeAt(0x00C), kStartCode);  // nothing read while minimised

  ASSERT_TRUE(RestoreMain());
  ASSERT_TRUE(PumpUntil([&] { return CodeAt(0x00C) == kEditedCode; }, 10000, kPump))
      << "code " << CodeAt(0x00C) << ", status: " << Status(1);
  EXPECT_FALSE(main_->isMinimized());
  EXPECT_TRUE(st().PortOpen());
  EXPECT_TRUE(HoldsDevice(getpid(), kLink));
  EXPECT_TRUE(Checked(MenuId::ComOpenClose));
  // The source was fetched again from the IDE, with the edit.
  const std::string fetched = FileBytes("asmsource.spin");
  EXPECT_EQ(fetched, EditorText(FileBytes(kExample)) + "\r\n");
  EXPECT_NE(fetched.find(kEditedLine), std::string::npos);
}

TEST_F(IdeDesktop, WithoutAutoModeMinimiseAndRestoreKeepThePortAndFetchNothing) {
  ASSERT_TRUE(GetAsmCode()) << "status: " << Status(0) << " / " << Status(1);
  // An open COG RAM viewer follows the main window down and up: the sign
  // that the program handled both events.
  ASSERT_TRUE(Activate(MainId()));
  ASSERT_TRUE(XdoTool({Key("alt+d") + " sleep 0.3 " + Key("v")}, kPump));
  QWidget* cog = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] { return (cog = owlet_->host().Window(WindowId::CogViewer)) != nullptr && cog->isVisible(); }, 5000,
      kPump));
  ASSERT_TRUE(Activate(MainId()));
  ASSERT_TRUE(XdoTool({Key("alt+c") + " sleep 0.3 " + Key("a")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return !Checked(MenuId::AutoMode); }, 3000, kPump));
  fs::remove("asmsource.spin");

  ASSERT_TRUE(XdoTool({"windowminimize --sync " + Id(MainId())}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return main_->isMinimized() && cog->isMinimized(); }, 5000, kPump));
  EXPECT_TRUE(st().PortOpen());
  EXPECT_TRUE(HoldsDevice(getpid(), kLink));
  EXPECT_TRUE(Checked(MenuId::ComOpenClose));

  ASSERT_TRUE(RestoreMain());
  ASSERT_TRUE(PumpUntil([&] { return !main_->isMinimized() && !cog->isMinimized(); }, 5000, kPump));
  EXPECT_TRUE(st().PortOpen());
  EXPECT_TRUE(Checked(MenuId::ComOpenClose));
  EXPECT_FALSE(fs::exists("asmsource.spin"));
  EXPECT_EQ(CodeAt(0x00C), kStartCode);
}

}  // namespace
}  // namespace owlet
