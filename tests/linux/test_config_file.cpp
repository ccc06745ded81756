// The configuration file: where it is, reading it, and saving a key into it atomically (a
// symbolic link followed, the folder synced after the rename).
#include "LinuxFixture.h"

#include <dlfcn.h>

// Every fsync of this process passes here, so that a test sees which folder the library syncs
// after a rename and can make that sync fail.
namespace {
std::vector<std::pair<dev_t, ino_t>> syncedFolders;
int folderSyncError = 0;
} // namespace

extern "C" int fsync(int fd)
{
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    syncedFolders.emplace_back(status.st_dev, status.st_ino);
    if (folderSyncError) {
      errno = folderSyncError;
      return -1;
    }
  }
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

namespace {

std::string ConfigText()
{
  std::ifstream file(std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel/linux-bridge.conf");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(LinuxBridgeTest, AConfigurationFileThatIsNoRegularFileIsIgnored)
{
  fake.AddStandardAdapter();
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  g_mkdir_with_parents(folder.c_str(), 0700);
  ASSERT_EQ(mkfifo((folder + "/linux-bridge.conf").c_str(), 0600), 0);
  EXPECT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(ProbedNode(fake, bridge), fake::I2cNode);
}

TEST_F(LinuxBridgeTest, ASavedKeyReplacesItsLineKeepsTheOthersAndIsReadAtTheNextStart)
{
  fake.AddStandardAdapter();
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  ASSERT_EQ(lnx::SaveKey("BRIDGE_IIO", "fake-adc"), 0);
  EXPECT_EQ(ConfigText(), "BRIDGE_IIO=fake-adc\n");
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder + "/linux-bridge.conf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  WriteConfig("# mine\nBRIDGE_I2C = 3\nOTHER=1\nBRIDGE_I2C=4\n");
  ASSERT_EQ(lnx::SaveKey("BRIDGE_I2C", "7"), 0);
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\nOTHER=1\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_NE(ReportText(bridge).find("\nkey\tBRIDGE_I2C\t7\tfile\n"), std::string::npos);

  // Refused as when read; nothing is written.
  const std::pair<const char *, const char *> refused[] = {{"BRIDGE_I2C", "/tmp/i2c-7"},
                                                           {"BRIDGE_GPIO", "2:1,2,3,"},
                                                           {"BRIDGE_USB", "12345:1"},
                                                           {"OTHER", "1"},
                                                           {"BRIDGE_IIO", "a\nb"},
                                                           {"BRIDGE_IIO", ""},
                                                           {nullptr, "1"},
                                                           {"BRIDGE_I2C", nullptr}};
  for (const auto &[key, value] : refused)
    EXPECT_EQ(lnx::SaveKey(key, value), -4) << (key ? key : "null") << " " << (value ? value : "");
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\nOTHER=1\n");
}

TEST_F(LinuxBridgeTest, AKeyThatMayNotBeWrittenAnswersAccessDenied)
{
  EXPECT_EQ(AsNobody(fake, [] { return std::to_string(lnx::SaveKey("BRIDGE_I2C", "7")); }), "-8");
}

// Two adapters whose serials differ in trailing spaces only: the saved choice names the padded
// one, not the other.
TEST_F(LinuxBridgeTest, APaddedSerialIsSavedAndMatchesItsAdapterAgain)
{
  FakeUsbIdentity padded, plain;
  padded.serial = "PAD01  ";
  plain.serial = "PAD01";
  fake.AddI2cAdapter(7, "Plain", fake.AddUsbDevice("1-1", plain));
  fake.AddI2cAdapter(8, "Padded", fake.AddUsbDevice("1-2", padded));
  ASSERT_EQ(bridge.DllInit(), -7);
  EXPECT_NE(ReportText(bridge).find("\tPAD01  \n"), std::string::npos);
  ASSERT_EQ(bridge.SaveKey("BRIDGE_USB", "1209:0001:PAD01  "), 0);
  EXPECT_EQ(ConfigText(), "BRIDGE_USB=\"1209:0001:PAD01  \"\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(ProbedNode(fake, bridge), "/dev/i2c-8");
  EXPECT_NE(ReportText(bridge).find("\nkey\tBRIDGE_USB\t1209:0001:PAD01  \tfile\n"),
            std::string::npos);
}

// A dotfile manager's link stays a link; the file it leads to (through a relative link and an
// absolute one) gets the new text, keeps its mode, and its folder is synced after the rename.
TEST_F(LinuxBridgeTest, ASymlinkedFileStaysALinkAndItsTargetIsReplaced)
{
  const std::string home = getenv("XDG_CONFIG_HOME");
  const std::string dotfiles = fake.Root() + "/dotfiles";
  const std::string target = dotfiles + "/linux-bridge.conf";
  const std::string link = home + "/bridge-panel/linux-bridge.conf";
  g_mkdir_with_parents((home + "/bridge-panel").c_str(), 0700);
  g_mkdir_with_parents(dotfiles.c_str(), 0700);
  std::ofstream(target) << "# mine\nBRIDGE_I2C=3\n";
  chmod(target.c_str(), 0640);
  ASSERT_EQ(symlink(target.c_str(), (home + "/middle.conf").c_str()), 0);
  ASSERT_EQ(symlink("../middle.conf", link.c_str()), 0);
  syncedFolders.clear();

  ASSERT_EQ(bridge.SaveKey("BRIDGE_I2C", "7"), 0);
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(lstat((home + "/middle.conf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\n");
  ASSERT_EQ(stat(dotfiles.c_str(), &status), 0);
  EXPECT_EQ(syncedFolders, (std::vector<std::pair<dev_t, ino_t>>{{status.st_dev, status.st_ino}}));
  // Nothing is left beside either name.
  for (const std::string &folder : {dotfiles, home + "/bridge-panel"})
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().rfind(".linux-bridge.conf.", 0), std::string::npos)
          << entry.path();
  EXPECT_NE(ReportText(bridge).find("save\t0\t" + link + "\n"), std::string::npos);
}

// A save that fails says why, in its answer's words, on standard error and in the report.
TEST_F(LinuxBridgeTest, ASaveThatFailsSaysWhy)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  folderSyncError = EIO;
  std::string said;
  EXPECT_EQ(lnx::SaveKey("BRIDGE_I2C", "7", &said), -2);
  folderSyncError = 0;
  EXPECT_EQ(said, folder + ": Input/output error");

  // A FIFO at the file's place is neither opened for long nor replaced.
  std::remove((folder + "/linux-bridge.conf").c_str());
  ASSERT_EQ(mkfifo((folder + "/linux-bridge.conf").c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.SaveKey("BRIDGE_I2C", "7"), -2);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  const std::string why =
      folder + "/linux-bridge.conf cannot be rewritten: it is not a regular file";
  EXPECT_EQ(stderrText, "bridge-linux: not saved: " + why + "\n");
  EXPECT_NE(ReportText(bridge).find("save\t-2\t" + why + "\n"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(lstat((folder + "/linux-bridge.conf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Sets variables for one test and puts them back after it.
class Environment {
public:
  Environment(std::initializer_list<std::pair<const char *, const char *>> values)
  {
    for (const auto &[name, value] : values) {
      const char *old = getenv(name);
      old_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~Environment()
  {
    for (const auto &[name, value] : old_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

// The report names the file the library reads and writes, or says why there is none: a
// relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules say.
TEST_F(LinuxBridgeTest, TheReportNamesTheConfigurationFileOrWhyThereIsNone)
{
  const std::string home = fake.Root() + "/home";
  const struct {
    const char *xdg, *home;
    std::string config, note, saved;
  } cases[] = {
      {"rel", home.c_str(), home + "/.config/bridge-panel/linux-bridge.conf\t",
       "XDG_CONFIG_HOME \"rel\" is not an absolute path; ignored",
       home + "/.config/bridge-panel/linux-bridge.conf"},
      {"rel", nullptr, "\tXDG_CONFIG_HOME \"rel\" is not an absolute path and HOME is not set",
       "no configuration file is read: XDG_CONFIG_HOME \"rel\" is not an absolute path and HOME "
       "is not set",
       "there is no configuration file: XDG_CONFIG_HOME \"rel\" is not an absolute path and "
       "HOME is not set"},
      {nullptr, "relative",
       "\tXDG_CONFIG_HOME is not set and HOME \"relative\" is not an absolute path",
       "no configuration file is read: XDG_CONFIG_HOME is not set and HOME \"relative\" is not an "
       "absolute path",
       "there is no configuration file: XDG_CONFIG_HOME is not set and HOME \"relative\" is not an "
       "absolute path"},
  };
  for (const auto &test : cases) {
    const Environment environment{{"XDG_CONFIG_HOME", test.xdg}, {"HOME", test.home}};
    ASSERT_EQ(bridge.DllInit(), -7);
    const std::string text = ReportText(bridge);
    EXPECT_NE(text.find("\nconfig\t" + test.config + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nnote\t" + test.note + "\n"), std::string::npos) << text;
    std::string said;
    lnx::SaveKey("BRIDGE_I2C", "7", &said);
    EXPECT_EQ(said, test.saved);
  }
  EXPECT_FALSE(std::filesystem::exists("rel"));
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

} // namespace
