/*
 * Fakes the Linux side of a USB I2C adapter for tests: a umockdev testbed holds a USB device with
 * an i2c-dev adapter, a GPIO chip and an IIO device below it. One ioctl handler answers every
 * attached node through a shared State. I2C transfers reach a memory slave at MemoryAddress whose
 * pointer the first byte of each write sets, and every message is logged for Bus(). GPIO ioctls
 * drive FakeLine entries, and a USB reset is counted along with the testbed nodes open at that
 * moment. Unplug removes a device tree and marks its nodes gone, so descriptors opened earlier
 * fail the way the kernel's do. The handler and the test's accessors take State's mutex before
 * touching it.
 */
#include "LinuxFakeAdapter.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/gpio.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <linux/usbdevice_fs.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

// Two messages match only when node, address, direction, quick flag, bytes and repeated start all
// match.
bool BusMessage::operator==(const BusMessage &other) const
{
  return devnode == other.devnode && address == other.address && read == other.read &&
         quick == other.quick && bytes == other.bytes && repeatedStart == other.repeatedStart;
}

// The data the ioctl handler and the test's accessors share; HandleIoctl gets it as its user
// pointer.
struct LinuxFakeAdapter::State {
  // Mutable so the const accessors can lock it too.
  mutable std::mutex lock;
  std::vector<uint8_t> memory = std::vector<uint8_t>(MemorySize);
  // Next memory index to read or write, kept below MemorySize.
  int pointer = 0;
  int slave = 0; // set by I2C_SLAVE
  std::vector<BusMessage> bus;
  // Errno the next I2C_RDWR or I2C_SMBUS returns, after which it is reset to zero; zero means no
  // failure is armed.
  int failNext = 0;
  bool removeOnFail = false; // the failing transfer also takes the node away, as an unplug
  std::string root;          // the testbed's root folder
  // Errno for an address other than MemoryAddress, standing in for a missing acknowledge.
  int noAckErrno = ENXIO;
  std::map<int, std::string> held; // addresses a kernel driver holds, and its name
  // Answer to I2C_FUNCS; without I2C_FUNC_I2C, I2C_RDWR fails with EOPNOTSUPP.
  unsigned long functions = I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE;
  std::set<std::string> gone; // nodes of unplugged devices
  // Nodes that already carry the ioctl handler, so a node added again is not attached twice.
  std::set<std::string> attached;
  std::vector<FakeLine> lines = std::vector<FakeLine>(fake::GpioLines);
  // Entry i of this list is bit i in the masks of line value and config ioctls.
  std::vector<uint32_t> requested; // offsets held by the latest line request
  std::string gpioLabel, gpioNode;
  std::string requestNode, requestFile; // the line requests' own node, and its file
  int requestFd = -1;                   // the latest request's descriptor
  int usbResets = 0;
  std::vector<std::string> openAtReset; // the testbed's nodes this process held at the reset
};

namespace {

using State = LinuxFakeAdapter::State;

// Lets Data release a resolved block with g_object_unref when it leaves scope.
struct DataUnref {
  void operator()(UMockdevIoctlData *data) const { g_object_unref(data); }
};
using Data = std::unique_ptr<UMockdevIoctlData, DataUnref>;

// The client's memory that a pointer inside `data` at `offset` points to.
Data Resolve(UMockdevIoctlData *data, size_t offset, size_t length)
{
  // Returns null when umockdev cannot resolve the pointer, which each handler turns into -EFAULT.
  GError *error = nullptr;
  Data resolved(umockdev_ioctl_data_resolve(data, offset, length, &error));
  if (error) {
    g_error_free(error);
    return nullptr;
  }
  return resolved;
}

template <typename T> T Read(const Data &data)
{
  // Copies at most the block's length, so a shorter block leaves the rest of the value zeroed.
  T value{};
  std::memcpy(&value, data->data, std::min(sizeof value, static_cast<size_t>(data->data_len)));
  return value;
}

template <typename T> void Write(const Data &data, const T &value, size_t offset = 0)
{
  // Puts value back into the client's block at offset, so the caller sees the handler's answer
  // once the ioctl completes.
  umockdev_ioctl_data_update(data.get(), offset,
                             reinterpret_cast<guint8 *>(const_cast<T *>(&value)), sizeof value);
}

// The slave: a memory at MemoryAddress whose first written byte sets its pointer.
bool Acknowledges(int address)
{
  return address == LinuxFakeAdapter::MemoryAddress;
}

// The first byte only sets the pointer; each later byte is stored where the pointer points and
// moves it on, wrapping at MemorySize. {0x10, 0xAA, 0xBB} stores 0xAA at 0x10 and 0xBB at 0x11 and
// leaves the pointer at 0x12. A one-byte write just moves the pointer.
void WriteMemory(State &state, const std::vector<uint8_t> &bytes)
{
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 0)
      state.pointer = bytes[0];
    else
      state.memory[static_cast<size_t>(state.pointer++ % LinuxFakeAdapter::MemorySize)] = bytes[i];
    // Also wraps a first byte at or above MemorySize.
    state.pointer %= LinuxFakeAdapter::MemorySize;
  }
}

// Reads count bytes from the pointer on, wrapping at MemorySize, and leaves the pointer after the
// last byte read.
std::vector<uint8_t> ReadMemory(State &state, size_t count)
{
  std::vector<uint8_t> bytes(count);
  for (uint8_t &byte : bytes) {
    byte = state.memory[static_cast<size_t>(state.pointer)];
    state.pointer = (state.pointer + 1) % LinuxFakeAdapter::MemorySize;
  }
  return bytes;
}

// Each handler answers what the kernel's ioctl returns, or minus the errno.
long I2cRdwr(State &state, const std::string &node, UMockdevIoctlData *arg)
{
  const Data transfer = Resolve(arg, 0, sizeof(i2c_rdwr_ioctl_data));
  if (!transfer)
    return -EFAULT;
  const auto header = Read<i2c_rdwr_ioctl_data>(transfer);
  // Zero messages, or more than the kernel's limit, are refused before any message is looked at.
  if (header.nmsgs == 0 || header.nmsgs > I2C_RDWR_IOCTL_MAX_MSGS)
    return -EINVAL;
  const Data messages =
      Resolve(transfer.get(), offsetof(i2c_rdwr_ioctl_data, msgs), header.nmsgs * sizeof(i2c_msg));
  if (!messages)
    return -EFAULT;
  // Messages run in order on the one memory, so a write that sets the pointer followed by a read
  // returns the bytes from there. Each message after the first is logged as following a repeated
  // start. When a later message fails, the earlier ones stay applied and logged.
  for (size_t i = 0; i < header.nmsgs; ++i) {
    i2c_msg message{};
    std::memcpy(&message, messages->data + i * sizeof(i2c_msg), sizeof message);
    if (message.len > 8192)
      return -EINVAL;
    // Any address but MemoryAddress gets noAckErrno.
    if (!Acknowledges(message.addr))
      return -state.noAckErrno;
    BusMessage seen{node, message.addr, (message.flags & I2C_M_RD) != 0, false, {}, i > 0};
    if (message.len > 0) {
      const Data buffer =
          Resolve(messages.get(), i * sizeof(i2c_msg) + offsetof(i2c_msg, buf), message.len);
      if (!buffer)
        return -EFAULT;
      if (seen.read) {
        seen.bytes = ReadMemory(state, message.len);
        // The read bytes are copied into the client's own buffer.
        umockdev_ioctl_data_update(buffer.get(), 0, seen.bytes.data(),
                                   static_cast<gint>(seen.bytes.size()));
      } else {
        seen.bytes.assign(buffer->data, buffer->data + message.len);
        WriteMemory(state, seen.bytes);
      }
    }
    state.bus.push_back(seen);
  }
  // A successful I2C_RDWR answers the number of messages done.
  return header.nmsgs;
}

// SMBus commands as the bus sees them: the bytes the slave receives or sends.
long I2cSmbus(State &state, const std::string &node, UMockdevIoctlData *arg)
{
  const Data command = Resolve(arg, 0, sizeof(i2c_smbus_ioctl_data));
  if (!command)
    return -EFAULT;
  auto smbus = Read<i2c_smbus_ioctl_data>(command);
  // i2c-dev's reading of the old block size: an I2C block of 32 bytes (i2cget's "i" of 32).
  const bool broken = smbus.size == I2C_SMBUS_I2C_BLOCK_BROKEN;
  if (broken)
    smbus.size = I2C_SMBUS_I2C_BLOCK_DATA;
  // The address is the one set by the last I2C_SLAVE, not part of the command.
  if (!Acknowledges(state.slave))
    return -state.noAckErrno;
  const bool read = smbus.read_write == I2C_SMBUS_READ;
  // A quick command moves no data and is logged with its quick flag set.
  if (smbus.size == I2C_SMBUS_QUICK) {
    state.bus.push_back({node, state.slave, read, true, {}});
    return 0;
  }
  // A write of one byte with no register: the byte only sets the pointer.
  if (!read && smbus.size == I2C_SMBUS_BYTE) {
    WriteMemory(state, {smbus.command});
    state.bus.push_back({node, state.slave, false, false, {smbus.command}});
    return 0;
  }
  const bool supported = smbus.size == I2C_SMBUS_BYTE || smbus.size == I2C_SMBUS_BYTE_DATA ||
                         smbus.size == I2C_SMBUS_WORD_DATA ||
                         smbus.size == I2C_SMBUS_I2C_BLOCK_DATA;
  if (!supported)
    return -EOPNOTSUPP;
  const Data data =
      Resolve(command.get(), offsetof(i2c_smbus_ioctl_data, data), sizeof(i2c_smbus_data));
  if (!data)
    return -EFAULT;
  auto block = Read<i2c_smbus_data>(data);
  // The old block size always reads a full block, whatever the caller put in the length byte.
  if (broken && read)
    block.block[0] = I2C_SMBUS_BLOCK_MAX;
  // A plain byte read reads at the pointer as it stands, with no command written first.
  if (read && smbus.size == I2C_SMBUS_BYTE) {
    block.byte = ReadMemory(state, 1)[0];
    Write(data, block);
    state.bus.push_back({node, state.slave, true, false, {block.byte}});
    return 0;
  }
  // A read of a register: its command written, then the bytes read after a repeated start.
  if (read) {
    // A word reads two bytes and a block reads the count in its first byte: block.block[0] of 4
    // reads four bytes into block[1] to block[4].
    const size_t count = smbus.size == I2C_SMBUS_BYTE_DATA   ? 1
                         : smbus.size == I2C_SMBUS_WORD_DATA ? 2
                                                             : block.block[0];
    if (count == 0 || count > I2C_SMBUS_BLOCK_MAX)
      return -EINVAL;
    WriteMemory(state, {smbus.command});
    state.bus.push_back({node, state.slave, false, false, {smbus.command}});
    const std::vector<uint8_t> bytes = ReadMemory(state, count);
    state.bus.push_back({node, state.slave, true, false, bytes, true});
    if (smbus.size == I2C_SMBUS_BYTE_DATA)
      block.byte = bytes[0];
    else if (smbus.size == I2C_SMBUS_WORD_DATA)
      block.word = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    else
      std::copy(bytes.begin(), bytes.end(), block.block + 1);
    Write(data, block);
    return 0;
  }
  // A write sends the command first, so it sets the pointer and the data bytes land from there; a
  // word goes low byte first.
  std::vector<uint8_t> bytes = {smbus.command};
  if (smbus.size == I2C_SMBUS_BYTE_DATA)
    bytes.push_back(block.byte);
  else if (smbus.size == I2C_SMBUS_WORD_DATA)
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(block.word & 0xFF), static_cast<uint8_t>(block.word >> 8)});
  else if (block.block[0] == 0 || block.block[0] > I2C_SMBUS_BLOCK_MAX)
    return -EINVAL;
  else
    bytes.insert(bytes.end(), block.block + 1, block.block + 1 + block.block[0]);
  WriteMemory(state, bytes);
  state.bus.push_back({node, state.slave, false, false, bytes});
  return 0;
}

long I2cIoctl(State &state, const std::string &node, gulong request, UMockdevIoctlData *arg)
{
  if (request == I2C_FUNCS) {
    // Answers the function mask chosen with SetFunctions.
    Write(Resolve(arg, 0, sizeof(unsigned long)), state.functions);
    return 0;
  }
  if (request == I2C_SLAVE || request == I2C_SLAVE_FORCE) {
    unsigned long address = 0;
    // The address is taken from arg's own data, not resolved as a pointer, and only 7-bit
    // addresses pass.
    std::memcpy(&address, arg->data, std::min(sizeof address, static_cast<size_t>(arg->data_len)));
    if (address > 0x7F)
      return -EINVAL;
    // i2c-dev refuses an address that a kernel client holds, unless forced.
    if (request == I2C_SLAVE && state.held.count(static_cast<int>(address)))
      return -EBUSY;
    state.slave = static_cast<int>(address);
    return 0;
  }
  // Any other request on an i2c node gets ENOTTY, as an unknown ioctl does.
  if (request != I2C_RDWR && request != I2C_SMBUS)
    return -ENOTTY;
  // An armed failure hits the next transfer of either kind exactly once. With removeOnFail it also
  // deletes the node file, so later opens fail as they do after an unplug.
  if (state.failNext) {
    if (std::exchange(state.removeOnFail, false))
      unlink((state.root + node).c_str());
    return -std::exchange(state.failNext, 0);
  }
  // Without plain I2C the core has no master_xfer to call.
  if (request == I2C_RDWR && !(state.functions & I2C_FUNC_I2C))
    return -EOPNOTSUPP;
  return request == I2C_RDWR ? I2cRdwr(state, node, arg) : I2cSmbus(state, node, arg);
}

long GpioIoctl(State &state, gulong request, UMockdevIoctlData *arg)
{
  const auto fail = [](int error) { return -static_cast<long>(error); };
  const uint32_t lineCount = static_cast<uint32_t>(state.lines.size());
  // The chip name leaves out the "/dev/" that gpioNode starts with.
  if (request == GPIO_GET_CHIPINFO_IOCTL) {
    const Data info = Resolve(arg, 0, sizeof(gpiochip_info));
    gpiochip_info chip{};
    std::strncpy(chip.name, state.gpioNode.c_str() + 5, sizeof chip.name - 1);
    std::strncpy(chip.label, state.gpioLabel.c_str(), sizeof chip.label - 1);
    chip.lines = lineCount;
    Write(info, chip);
    return 0;
  }
  if (request == GPIO_V2_GET_LINEINFO_IOCTL) {
    const Data data = Resolve(arg, 0, sizeof(gpio_v2_line_info));
    auto info = Read<gpio_v2_line_info>(data);
    if (info.offset >= lineCount)
      return fail(EINVAL);
    const FakeLine &line = state.lines[info.offset];
    // A line shows as used exactly when it has a consumer.
    info.flags = (line.output ? GPIO_V2_LINE_FLAG_OUTPUT : GPIO_V2_LINE_FLAG_INPUT) |
                 (line.consumer.empty() ? 0 : GPIO_V2_LINE_FLAG_USED);
    std::strncpy(info.consumer, line.consumer.c_str(), sizeof info.consumer - 1);
    Write(data, info);
    return 0;
  }
  if (request == GPIO_V2_GET_LINE_IOCTL) {
    const Data data = Resolve(arg, 0, sizeof(gpio_v2_line_request));
    auto lineRequest = Read<gpio_v2_line_request>(data);
    if (lineRequest.num_lines == 0 || lineRequest.num_lines > GPIO_V2_LINES_MAX)
      return fail(EINVAL);
    // The kernel frees the lines when the request's descriptor closes; here they are freed
    // when it no longer refers to the request node.
    struct stat held {
    }, node{};
    // A requestFd still open on the request file keeps its lines held. A closed descriptor, or one
    // now pointing at another file, frees every line first; so does the initial -1.
    if (fstat(state.requestFd, &held) != 0 || stat(state.requestFile.c_str(), &node) != 0 ||
        held.st_ino != node.st_ino)
      for (FakeLine &line : state.lines)
        line.consumer.clear();
    // All offsets are checked before any line is taken, so a bad or busy offset leaves nothing
    // claimed.
    for (uint32_t i = 0; i < lineRequest.num_lines; ++i) {
      if (lineRequest.offsets[i] >= lineCount)
        return fail(EINVAL);
      if (!state.lines[lineRequest.offsets[i]].consumer.empty())
        return fail(EBUSY);
    }
    // The request's own descriptor, on a node whose ioctls reach this handler too.
    const int fd = open(state.requestNode.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
      return fail(errno);
    // The new request replaces the old offset list. Lines held by an earlier request keep their
    // consumer until the check above finds that request's descriptor gone.
    state.requested.assign(lineRequest.offsets, lineRequest.offsets + lineRequest.num_lines);
    for (uint32_t offset : state.requested)
      state.lines[offset].consumer = std::string(
          lineRequest.consumer, strnlen(lineRequest.consumer, sizeof lineRequest.consumer));
    // The descriptor goes back in the request's fd field, so the caller issues the line ioctls on
    // it.
    state.requestFd = lineRequest.fd = fd;
    Write(data, lineRequest.fd, offsetof(gpio_v2_line_request, fd));
    return 0;
  }
  // Mask bit i means the i-th requested line, not line i. A get fills only the masked bits. A set
  // writes the masked lines in order and stops with EPERM at the first input line, keeping the
  // values written before it.
  if (request == GPIO_V2_LINE_GET_VALUES_IOCTL || request == GPIO_V2_LINE_SET_VALUES_IOCTL) {
    const Data data = Resolve(arg, 0, sizeof(gpio_v2_line_values));
    auto values = Read<gpio_v2_line_values>(data);
    for (size_t i = 0; i < state.requested.size(); ++i) {
      FakeLine &line = state.lines[state.requested[i]];
      const uint64_t bit = uint64_t{1} << i;
      if (!(values.mask & bit))
        continue;
      if (request == GPIO_V2_LINE_GET_VALUES_IOCTL)
        values.bits = (values.bits & ~bit) | (line.value ? bit : 0);
      else if (!line.output)
        return fail(EPERM);
      else
        line.value = values.bits & bit;
    }
    Write(data, values);
    return 0;
  }
  // Each requested line starts from the config's flags, and an attribute whose mask covers it can
  // replace them or give an output level. A line switched to output with no level goes low, and
  // one with neither flag keeps its direction. Lines handled before an EINVAL stay changed.
  if (request == GPIO_V2_LINE_SET_CONFIG_IOCTL) {
    const Data data = Resolve(arg, 0, sizeof(gpio_v2_line_config));
    const auto config = Read<gpio_v2_line_config>(data);
    if (config.num_attrs > GPIO_V2_LINE_NUM_ATTRS_MAX)
      return fail(EINVAL);
    for (size_t i = 0; i < state.requested.size(); ++i) {
      const uint64_t bit = uint64_t{1} << i;
      uint64_t flags = config.flags;
      std::optional<bool> level;
      for (uint32_t a = 0; a < config.num_attrs; ++a) {
        const gpio_v2_line_config_attribute &attribute = config.attrs[a];
        if (!(attribute.mask & bit))
          continue;
        if (attribute.attr.id == GPIO_V2_LINE_ATTR_ID_FLAGS)
          flags = attribute.attr.flags;
        else if (attribute.attr.id == GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES)
          level = (attribute.attr.values & bit) != 0;
      }
      if ((flags & GPIO_V2_LINE_FLAG_INPUT) && (flags & GPIO_V2_LINE_FLAG_OUTPUT))
        return fail(EINVAL);
      FakeLine &line = state.lines[state.requested[i]];
      if (flags & GPIO_V2_LINE_FLAG_OUTPUT) {
        line.output = true;
        line.value = level.value_or(false);
      } else if (flags & GPIO_V2_LINE_FLAG_INPUT) {
        line.output = false;
      }
    }
    return 0;
  }
  return fail(ENOTTY);
}

// The testbed's device nodes that this process holds open, but the one given.
std::vector<std::string> OpenNodesBut(const std::string &root, const std::string &node)
{
  std::vector<std::string> open;
  // Each /proc/self/fd entry links to what the descriptor has open. Targets under the testbed's
  // dev folder are kept with the root cut off, so paths come back starting with "/dev/".
  for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(root + "/dev/", 0) == 0 && target != root + node)
      open.push_back(target.substr(root.size()));
  }
  return open;
}

// Runs for each ioctl on an attached node. A negative handler result is reported as -1 with the
// matching errno; any other result as itself with errno 0.
gboolean HandleIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer user)
{
  auto &state = *static_cast<State *>(user);
  const std::string node = umockdev_ioctl_client_get_devnode(client);
  const gulong request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
  long result = 0;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    // A node opened before an unplug: i2c-tiny-usb's transfers fail with EREMOTEIO, the
    // GPIO character device and usbfs answer ENODEV.
    if (state.gone.count(node))
      result = node.rfind("/dev/i2c-", 0) == 0 ? -EREMOTEIO : -ENODEV;
    else if (node.rfind("/dev/i2c-", 0) == 0)
      result = I2cIoctl(state, node, request, arg);
    else if (node == state.gpioNode || node == state.requestNode)
      result = GpioIoctl(state, request, arg);
    else if (request == USBDEVFS_RESET) {
      // The count and the snapshot are taken under one lock, so the test reads them as a matching
      // pair.
      ++state.usbResets;
      state.openAtReset = OpenNodesBut(state.root, node);
    } else
      result = -ENOTTY;
  }
  umockdev_ioctl_client_complete(client, result < 0 ? -1 : result,
                                 result < 0 ? static_cast<int>(-result) : 0);
  // TRUE tells umockdev that this handler dealt with the ioctl.
  return TRUE;
}

void WriteFile(const std::string &path, const std::string &text)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

LinuxFakeAdapter::LinuxFakeAdapter() : state_(std::make_unique<State>())
{
  // The ioctl handlers only work with umockdev's preload in place.
  const char *preload = getenv("LD_PRELOAD");
  if (!preload || !std::strstr(preload, "umockdev"))
    throw std::runtime_error("run this test under umockdev-wrapper");
  // The environment is set before the testbed: it starts GLib's threads, whose first steps
  // read the environment, and a setenv beside a getenv on another thread can crash it.
  // Nothing of the user's own choice may reach the library.
  for (const char *key : {"BRIDGE_I2C", "BRIDGE_USB", "BRIDGE_GPIO", "BRIDGE_IIO"})
    unsetenv(key);
  // XDG_CONFIG_HOME points at a fresh temporary folder, which the destructor removes.
  gchar *configHome = g_dir_make_tmp("bridge-config-XXXXXX", nullptr);
  if (!configHome)
    throw std::runtime_error("no temporary folder for the configuration");
  configHome_ = configHome;
  g_free(configHome);
  setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
  testbed_ = umockdev_testbed_new();
  state_->root = Root();
  // Each byte starts as its own index modulo 256, so memory[0x10] reads 0x10 until something is
  // written there.
  for (size_t i = 0; i < state_->memory.size(); ++i)
    state_->memory[i] = static_cast<uint8_t>(i);
}

LinuxFakeAdapter::~LinuxFakeAdapter()
{
  g_object_unref(testbed_);
  // Errors while removing the folder are ignored.
  std::error_code ignored;
  std::filesystem::remove_all(configHome_, ignored);
}

std::string LinuxFakeAdapter::Root() const
{
  gchar *root = umockdev_testbed_get_root_dir(testbed_);
  std::string text = root;
  g_free(root);
  return text;
}

// Takes ownership of syspath and frees it, and records the device with its node for Unplug. For a
// node it makes an empty file in the testbed, clears a gone mark left by an earlier unplug, and
// attaches the handler the first time that node is seen. Since attached is never cleared, a node
// added again keeps its earlier handler, and the new file lets it be opened again.
std::string LinuxFakeAdapter::Added(gchar *syspath, const std::string &devnode)
{
  const std::string path = syspath;
  g_free(syspath);
  devices_.emplace_back(path, devnode);
  if (devnode.empty())
    return path;
  const std::string file = Root() + devnode;
  gchar *folder = g_path_get_dirname(file.c_str());
  g_mkdir_with_parents(folder, 0755);
  g_free(folder);
  WriteFile(file, "");
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->gone.erase(devnode);
  if (!state_->attached.insert(devnode).second)
    return path;
  UMockdevIoctlBase *handler =
      static_cast<UMockdevIoctlBase *>(g_object_new(UMOCKDEV_TYPE_IOCTL_BASE, nullptr));
  g_signal_connect(handler, "handle-ioctl", G_CALLBACK(HandleIoctl), state_.get());
  GError *error = nullptr;
  const bool attached = umockdev_testbed_attach_ioctl(testbed_, devnode.c_str(), handler, &error);
  g_object_unref(handler);
  if (!attached) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("attach_ioctl " + devnode + ": " + message);
  }
  return path;
}

namespace {

// NULL-terminated lists of C texts for umockdev_testbed_add_devicev.
class TextList {
public:
  explicit TextList(std::vector<std::string> texts) : texts_(std::move(texts))
  {
    for (std::string &text : texts_)
      pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  gchar **Get() { return pointers_.data(); }

private:
  std::vector<std::string> texts_;
  std::vector<gchar *> pointers_;
};

// Attribute name and value pairs, each value with the newline the kernel ends it with.
TextList Attributes(const std::vector<std::pair<std::string, std::string>> &pairs)
{
  std::vector<std::string> texts;
  for (const auto &[name, value] : pairs)
    texts.insert(texts.end(), {name, value + "\n"});
  return TextList(texts);
}

} // namespace

std::string LinuxFakeAdapter::AddUsbDevice(const std::string &name, const FakeUsbIdentity &identity)
{
  std::vector<std::pair<std::string, std::string>> pairs = {{"idVendor", identity.vid},
                                                            {"idProduct", identity.pid},
                                                            {"bmAttributes", identity.bmAttributes},
                                                            {"bMaxPower", identity.bMaxPower},
                                                            {"bcdDevice", identity.bcdDevice},
                                                            {"manufacturer", identity.manufacturer},
                                                            {"product", identity.product}};
  // The serial attribute is added only when the identity has one.
  if (identity.serial)
    pairs.emplace_back("serial", *identity.serial);
  // Each USB device gets its own usbfs node and numbers, new at every enumeration as the
  // kernel's are: a device plugged in again is told apart from the one before.
  const std::string devnode = fake::UsbNode(usbDevicesAdded_++).substr(5);
  // The node "bus/usb/001/002" gives busnum 1 and devnum 2, read from the three digits at
  // positions 8 and 12.
  pairs.emplace_back("busnum", std::to_string(std::stoi(devnode.substr(8, 3))));
  pairs.emplace_back("devnum", std::to_string(std::stoi(devnode.substr(12, 3))));
  TextList attributes = Attributes(pairs);
  TextList properties({"DEVTYPE", "usb_device", "DEVNAME", devnode});
  return Added(umockdev_testbed_add_devicev(testbed_, "usb", name.c_str(), nullptr,
                                            attributes.Get(), properties.Get()),
               "/dev/" + devnode);
}

// Adds the adapter device with no node under parent, then its i2c-dev child of the same name,
// which carries /dev/i2c-N. Returns the child's syspath.
std::string LinuxFakeAdapter::AddI2cAdapter(unsigned number, const std::string &name,
                                            const std::string &parent)
{
  const std::string bus = "i2c-" + std::to_string(number);
  TextList attributes = Attributes({{"name", name}});
  TextList none({});
  // i2c-dev's device number; with DEVNAME a full path, umockdev makes /dev/i2c-N a character
  // device of that number for stat().
  const std::string minor = std::to_string(number);
  TextList devAttributes = Attributes({{"name", name}, {"dev", "89:" + minor}});
  TextList properties({"DEVNAME", "/dev/" + bus, "MAJOR", "89", "MINOR", minor});
  const std::string adapter =
      Added(umockdev_testbed_add_devicev(testbed_, "i2c", bus.c_str(),
                                         parent.empty() ? nullptr : parent.c_str(),
                                         attributes.Get(), none.Get()),
            "");
  return Added(umockdev_testbed_add_devicev(testbed_, "i2c-dev", bus.c_str(), adapter.c_str(),
                                            devAttributes.Get(), properties.Get()),
               "/dev/" + bus);
}

// Stores the chip's names in State for the handler. The chip node answers chip and line-info
// ioctls, and a companion "-lines" node serves as every line request's descriptor. All lines are
// reset, and the first four get distinct presets.
std::string LinuxFakeAdapter::AddGpioChip(unsigned number, const std::string &label,
                                          const std::string &parent)
{
  const std::string chip = "gpiochip" + std::to_string(number);
  {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->gpioLabel = label;
    state_->gpioNode = "/dev/" + chip;
    state_->requestNode = state_->gpioNode + "-lines";
    state_->requestFile = Root() + state_->requestNode;
    state_->lines = std::vector<FakeLine>(fake::GpioLines);
    state_->lines[0] = {true, true, {}};
    state_->lines[1] = {true, false, {}};
    state_->lines[2] = {false, true, {}};
    state_->lines[3] = {false, false, {}};
  }
  TextList none({});
  TextList properties({"DEVNAME", chip});
  // The request node is registered with an empty syspath, made with g_strdup because Added frees
  // it. With no syspath it never matches Unplug's prefix test, so Unplug marks it gone through the
  // chip instead.
  Added(g_strdup(""), "/dev/" + chip + "-lines");
  return Added(umockdev_testbed_add_devicev(testbed_, "gpio", chip.c_str(),
                                            parent.empty() ? nullptr : parent.c_str(), none.Get(),
                                            properties.Get()),
               "/dev/" + chip);
}

// Each map entry becomes a sysfs attribute beside name; the device gets no node, so it receives no
// ioctls.
std::string LinuxFakeAdapter::AddIioDevice(unsigned number, const std::string &name,
                                           const std::string &parent,
                                           const std::map<std::string, std::string> &attributes)
{
  const std::string sysname = "iio:device" + std::to_string(number);
  std::vector<std::pair<std::string, std::string>> pairs(attributes.begin(), attributes.end());
  pairs.emplace_back("name", name);
  TextList texts = Attributes(pairs);
  TextList none({});
  return Added(umockdev_testbed_add_devicev(testbed_, "iio", sysname.c_str(),
                                            parent.empty() ? nullptr : parent.c_str(), texts.Get(),
                                            none.Get()),
               "");
}

// All four parts are added with the USB device "1-1" as parent, so Unplug of its syspath can take
// them all.
void LinuxFakeAdapter::AddStandardAdapter(const FakeUsbIdentity &identity)
{
  const std::string usb = AddUsbDevice("1-1", identity);
  AddI2cAdapter(fake::Bus, fake::AdapterName, usb);
  AddGpioChip(2, fake::GpioLabel, usb);
  AddIioDevice(0, fake::IioName, usb,
               {{"in_voltage0_raw", "100"},
                {"in_voltage1_raw", "200"},
                {"in_voltage3_raw", "300"},
                {"in_voltage4_raw", "400"},
                {"out_voltage0_raw", "7"}});
}

void LinuxFakeAdapter::Unplug(const std::string &usbSyspath)
{
  // The devices below first, as the kernel removes them.
  std::vector<std::string> nodes;
  std::error_code ignored; // a folder the testbed has not made
  // Walks devices_ backward, so children added after their parent get their remove event first.
  // Devices are matched by syspath prefix.
  for (auto device = devices_.rbegin(); device != devices_.rend(); ++device) {
    if (device->first.rfind(usbSyspath, 0) != 0)
      continue;
    umockdev_testbed_uevent(testbed_, device->first.c_str(), "remove");
    if (!device->second.empty())
      nodes.push_back(device->second);
  }
  devices_.erase(
      std::remove_if(devices_.begin(), devices_.end(),
                     [&](const auto &device) { return device.first.rfind(usbSyspath, 0) == 0; }),
      devices_.end());
  umockdev_testbed_remove_device(testbed_, usbSyspath.c_str());
  // The links in sys/bus, sys/class and sys/dev to what went; the testbed leaves them.
  std::vector<std::filesystem::path> dangling;
  // A missing folder sets ignored and yields no entries.
  for (const char *folder : {"/sys/bus", "/sys/class", "/sys/dev"})
    for (const auto &entry : std::filesystem::recursive_directory_iterator(
             Root() + folder, std::filesystem::directory_options::none, ignored))
      if (entry.is_symlink() && !std::filesystem::exists(entry.path()))
        dangling.push_back(entry.path());
  for (const auto &link : dangling)
    std::filesystem::remove(link);
  const std::lock_guard<std::mutex> hold(state_->lock);
  for (const std::string &node : nodes) {
    // Removing the file makes new opens fail; descriptors opened earlier still reach the handler
    // and get the gone errors.
    unlink((Root() + node).c_str());
    // And umockdev's record of its device number, which it would not make anew.
    std::string recorded = node.substr(5);
    std::replace(recorded.begin(), recorded.end(), '/', '_');
    unlink((Root() + "/dev/.node/" + recorded).c_str());
    state_->gone.insert(node);
    // The chip's line requests answer ENODEV too, as the kernel's do once the chip is gone.
    if (node == state_->gpioNode) {
      state_->gone.insert(state_->requestNode);
      for (FakeLine &line : state_->lines)
        line.consumer.clear();
    }
  }
}

// Adds the newline that Attributes also adds; ReadAttribute reads back only the first line, so the
// newline is dropped again.
void LinuxFakeAdapter::SetAttribute(const std::string &syspath, const std::string &name,
                                    const std::string &value)
{
  umockdev_testbed_set_attribute(testbed_, syspath.c_str(), name.c_str(), (value + "\n").c_str());
}

std::string LinuxFakeAdapter::ReadAttribute(const std::string &syspath,
                                            const std::string &name) const
{
  std::ifstream file(Root() + syspath + "/" + name);
  std::string text;
  std::getline(file, text);
  return text;
}

std::vector<BusMessage> LinuxFakeAdapter::Bus() const
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  // Returns a copy, so later transfers do not change it.
  return state_->bus;
}

void LinuxFakeAdapter::ClearBus()
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->bus.clear();
}

std::vector<uint8_t> LinuxFakeAdapter::Memory() const
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  return state_->memory;
}

// Arms one failure for the next I2C_RDWR or I2C_SMBUS on any i2c node. A second call before it
// fires replaces the first, and an error of 0 disarms it.
void LinuxFakeAdapter::FailNextTransfer(int error, bool removeNode)
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->failNext = error;
  state_->removeOnFail = removeNode;
}

// Applies only to addresses other than MemoryAddress.
void LinuxFakeAdapter::SetNoAcknowledgeErrno(int error)
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->noAckErrno = error;
}

// Adds a client device named after bus and address under the adapter: bus 1 and address 0x50 give
// "1-0050". A named driver gets a drivers folder and a link to it. The address is marked held, so
// I2C_SLAVE on it gets EBUSY while I2C_SLAVE_FORCE still succeeds; an empty driver name still
// holds it.
void LinuxFakeAdapter::HoldAddress(const std::string &adapterSyspath, unsigned bus, int address,
                                   const std::string &driver)
{
  char name[16];
  std::snprintf(name, sizeof name, "%u-%04x", bus, address);
  TextList attributes({"name", driver + "\n"});
  TextList none({});
  const std::string client =
      Added(umockdev_testbed_add_devicev(testbed_, "i2c", name, adapterSyspath.c_str(),
                                         attributes.Get(), none.Get()),
            "");
  if (!driver.empty()) {
    const std::string drivers = Root() + "/sys/bus/i2c/drivers/" + driver;
    g_mkdir_with_parents(drivers.c_str(), 0755);
    std::filesystem::create_symlink("../../../bus/i2c/drivers/" + driver,
                                    Root() + client + "/driver");
  }
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->held[address] = driver;
}

// Also decides whether I2C_RDWR is refused.
void LinuxFakeAdapter::SetFunctions(unsigned long functions)
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->functions = functions;
}

FakeLine LinuxFakeAdapter::Line(unsigned offset) const
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  // at() throws std::out_of_range for an offset past the last line.
  return state_->lines.at(offset);
}

void LinuxFakeAdapter::SetInputLevel(unsigned offset, bool level)
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  // Sets the level that GET_VALUES reports, whatever the line's direction.
  state_->lines.at(offset).value = level;
}

std::string fake::UsbNode(size_t index)
{
  // usbfs numbers devices 1 to 127 on each bus; the first added is 001/002.
  const size_t number = index + 1;
  char node[64];
  // Index 0 gives 001/002 and index 125 gives 001/127, and index 126 moves on to 002/001.
  std::snprintf(node, sizeof node, "/dev/bus/usb/%03zu/%03zu", 1 + number / 127, 1 + number % 127);
  return node;
}

int LinuxFakeAdapter::UsbResets() const
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  return state_->usbResets;
}

std::vector<std::string> LinuxFakeAdapter::NodesOpenAtLastReset() const
{
  const std::lock_guard<std::mutex> hold(state_->lock);
  return state_->openAtReset;
}
