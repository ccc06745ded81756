/* The board that the kernel's viperboard MFD binds, with its I2C, GPIO and ADC cells. Control
 * requests to the device carry GPIO, ADC, version and the I2C status; I2C data goes over two
 * bulk endpoints. */
#include "emulated.h"

#include <errno.h>
#include <linux/usb/ch9.h>
#include <string.h>

enum {
  EP_OUT = 0x02,
  EP_IN = 0x86,
  REQUEST_I2C_FREQ = 0xe6,
  REQUEST_I2C = 0xe9, /* IN: status of the last I2C message */
  REQUEST_MAJOR = 0xea,
  REQUEST_MINOR = 0xeb,
  REQUEST_ADC = 0xec,
  REQUEST_GPIOA = 0xed,
  REQUEST_GPIOB = 0xdd,
};

enum { VERSION_MAJOR = 1, VERSION_MINOR = 2 };

/* Bulk OUT messages: the first byte names them, except as noted at the read header. */
enum {
  I2C_CMD_WRITE = 0x00, /* cmd, offset+0x4000 (le16), len1, len2, last, chan, spi (le16), data */
  I2C_CMD_READ = 0x01,  /* cmd, offset+0x4000 (le16), len0..len5, tf1 (le16), tf2 (le16) */
  I2C_CMD_ADDR = 0x02,  /* cmd, address, 1 read / 0 write, length (le16), 2 unused */
  WRITE_HEADER_SIZE = 9,
  READ_HEADER_SIZE = 13,
  ADDR_MESSAGE_SIZE = 7,
  OFFSET_BASE = 0x4000,
  I2C_STATUS_SIZE = 12, /* the status is the last byte; anything but 0 fails the transfer */
  I2C_STATUS_NAK = 0x01,
  I2C_BUFFER_SIZE = 4096,
};

enum {
  GPIOA_MESSAGE_SIZE = 11, /* cmd, clk, offset, t1, t2, invert, pwmlevel, outval, risefall,
                              answer, fill */
  GPIOA_CMD_SETOUT = 0x03,
  GPIOA_CMD_SETIN = 0x04,
  GPIOA_CMD_SETINT = 0x05,
  GPIOA_CMD_GETIN = 0x06,
  GPIOB_MESSAGE_SIZE = 5, /* cmd, value (be16), mask (be16) */
  GPIOB_CMD_SETDIR = 0x00,
  GPIOB_CMD_SETVAL = 0x01,
  ADC_MESSAGE_SIZE = 3, /* cmd, channel, value */
};

/* What the inputs see: port A's odd lines and port B's lines 0-3 and 8-11 are high. */
static const uint16_t port_inputs[2] = {0xaaaa, 0x0f0f};
static const uint8_t adc_values[4] = {0x10, 0x40, 0x80, 0xf0};

struct port {
  uint16_t outputs; /* set: output */
  uint16_t levels;  /* kept level of each output */
};

static struct {
  uint8_t write_buffer[I2C_BUFFER_SIZE];
  uint8_t read_buffer[I2C_BUFFER_SIZE];
  int read_length; /* of the last read message */
  int read_cursor;
  int read_left; /* bytes of the last read message not yet sent on the IN endpoint */
  bool second_header_due;
  uint8_t i2c_status;
  uint8_t i2c_frequency;
  struct port ports[2];
  uint8_t gpioa_message[GPIOA_MESSAGE_SIZE];
  uint8_t adc_channel;
} vb;

static uint16_t le16(const uint8_t *p)
{
  return (uint16_t)(p[0] | p[1] << 8);
}

static uint16_t be16(const uint8_t *p)
{
  return (uint16_t)(p[0] << 8 | p[1]);
}

static uint16_t port_levels(const struct port *port, int index)
{
  return (uint16_t)((port->levels & port->outputs) | (port_inputs[index] & ~port->outputs));
}

static int copy_out(uint8_t *data, int length, const uint8_t *from, int size)
{
  int n = size < length ? size : length;
  memcpy(data, from, (size_t)n);
  return n;
}

static void gpioa_command(const uint8_t *m)
{
  struct port *a = &vb.ports[0];
  uint16_t bit = (uint16_t)(1u << (m[2] & 15));
  memcpy(vb.gpioa_message, m, GPIOA_MESSAGE_SIZE);
  switch (m[0]) {
  case GPIOA_CMD_SETOUT:
    a->outputs |= bit;
    a->levels = m[7] ? a->levels | bit : a->levels & ~bit;
    break;
  case GPIOA_CMD_SETIN:
  case GPIOA_CMD_SETINT:
    a->outputs &= ~bit;
    break;
  }
  debug("  gpio a cmd %u line %u value %u: outputs 0x%04x levels 0x%04x\n", m[0], m[2] & 15, m[7],
        a->outputs, port_levels(a, 0));
}

static void gpiob_command(const uint8_t *m)
{
  struct port *b = &vb.ports[1];
  uint16_t value = be16(m + 1), mask = be16(m + 3);
  if (m[0] == GPIOB_CMD_SETDIR)
    b->outputs = (uint16_t)((b->outputs & ~mask) | (value & mask));
  else if (m[0] == GPIOB_CMD_SETVAL)
    b->levels = (uint16_t)((b->levels & ~mask) | (value & mask));
  debug("  gpio b cmd %u value 0x%04x mask 0x%04x: outputs 0x%04x levels 0x%04x\n", m[0], value,
        mask, b->outputs, port_levels(b, 1));
}

static int vb_vendor(const struct setup *s, uint8_t *data, int length)
{
  bool in = s->request_type & USB_DIR_IN;
  if (in) {
    switch (s->request) {
    case REQUEST_MAJOR:
      return copy_out(data, length, (const uint8_t[]){VERSION_MAJOR}, 1);
    case REQUEST_MINOR:
      return copy_out(data, length, (const uint8_t[]){VERSION_MINOR}, 1);
    case REQUEST_I2C: {
      uint8_t status[I2C_STATUS_SIZE] = {0};
      status[I2C_STATUS_SIZE - 1] = vb.i2c_status;
      return copy_out(data, length, status, I2C_STATUS_SIZE);
    }
    case REQUEST_GPIOA: {
      const struct port *a = &vb.ports[0];
      uint8_t answer[GPIOA_MESSAGE_SIZE];
      memcpy(answer, vb.gpioa_message, GPIOA_MESSAGE_SIZE);
      answer[9] = (port_levels(a, 0) >> (answer[2] & 15)) & 1;
      return copy_out(data, length, answer, GPIOA_MESSAGE_SIZE);
    }
    case REQUEST_GPIOB: {
      const struct port *b = &vb.ports[1];
      uint16_t levels = port_levels(b, 1);
      const uint8_t answer[GPIOB_MESSAGE_SIZE] = {0, (uint8_t)(levels >> 8), (uint8_t)levels,
                                                  (uint8_t)(b->outputs >> 8), (uint8_t)b->outputs};
      return copy_out(data, length, answer, GPIOB_MESSAGE_SIZE);
    }
    case REQUEST_ADC: {
      const uint8_t answer[ADC_MESSAGE_SIZE] = {
          0, vb.adc_channel, vb.adc_channel < 4 ? adc_values[vb.adc_channel] : 0};
      debug("  adc channel %u: %u\n", answer[1], answer[2]);
      return copy_out(data, length, answer, ADC_MESSAGE_SIZE);
    }
    }
    return -EPIPE;
  }
  switch (s->request) {
  case REQUEST_I2C_FREQ:
    if (length < 1)
      return -EPIPE;
    vb.i2c_frequency = data[0];
    debug("  i2c frequency code %u\n", vb.i2c_frequency);
    return length;
  case REQUEST_GPIOA:
    if (length < GPIOA_MESSAGE_SIZE)
      return -EPIPE;
    gpioa_command(data);
    return length;
  case REQUEST_GPIOB:
    if (length < GPIOB_MESSAGE_SIZE)
      return -EPIPE;
    gpiob_command(data);
    return length;
  case REQUEST_ADC:
    if (length < ADC_MESSAGE_SIZE)
      return -EPIPE;
    vb.adc_channel = data[1];
    return length;
  }
  return -EPIPE;
}

/* The driver's read header: its offset, unless it is the header the driver sends before the
 * second half of a transfer longer than 512 bytes. That one is the first bytes of the data just
 * received (the driver reuses its buffer), and so is the first byte of every header after the
 * first 1024 bytes of a message; the length of the message tells them apart, never the bytes. */
static void read_header(const uint8_t *m)
{
  if (vb.second_header_due) {
    vb.second_header_due = false;
    debug("  i2c read header (second half)\n");
    return;
  }
  int offset = le16(m + 1) - OFFSET_BASE;
  if (offset >= 0 && offset < I2C_BUFFER_SIZE)
    vb.read_cursor = offset;
  vb.second_header_due = le16(m + 11) > 0;
  debug("  i2c read header: offset %d, %u + %u bytes\n", offset, le16(m + 9), le16(m + 11));
}

static void addr_message(const uint8_t *m)
{
  uint8_t address = m[1] & 0x7f;
  bool read = m[2] == 1;
  int length = le16(m + 3);
  if (length > I2C_BUFFER_SIZE)
    length = I2C_BUFFER_SIZE;
  bool ack;
  if (read) {
    ack = bus_read(address, vb.read_buffer, (size_t)length);
    vb.read_length = length;
    vb.read_left = length;
    vb.read_cursor = 0;
    vb.second_header_due = false;
  } else {
    ack = bus_write(address, vb.write_buffer, (size_t)length);
  }
  vb.i2c_status = ack ? 0 : I2C_STATUS_NAK;
  debug("  i2c %s %d bytes at 0x%02x: %s\n", read ? "read" : "write", length, address,
        ack ? "ack" : "nak");
}

static int bulk_out(uint8_t *data, int length)
{
  if (vb.read_left > 0 && length == READ_HEADER_SIZE) {
    read_header(data);
    return length;
  }
  vb.read_left = 0;
  if (length < 1)
    return -EPIPE;
  switch (data[0]) {
  case I2C_CMD_WRITE: {
    if (length < WRITE_HEADER_SIZE)
      return -EPIPE;
    int offset = le16(data + 1) - OFFSET_BASE;
    int count = length - WRITE_HEADER_SIZE;
    if (offset < 0 || offset + count > I2C_BUFFER_SIZE)
      return -EPIPE;
    if (data[3] + data[4] != count)
      debug("  i2c write chunk says %d bytes, carries %d\n", data[3] + data[4], count);
    memcpy(vb.write_buffer + offset, data + WRITE_HEADER_SIZE, (size_t)count);
    debug("  i2c write chunk: offset %d, %d bytes\n", offset, count);
    return length;
  }
  case I2C_CMD_READ:
    if (length < READ_HEADER_SIZE)
      return -EPIPE;
    read_header(data);
    return length;
  case I2C_CMD_ADDR:
    if (length < ADDR_MESSAGE_SIZE)
      return -EPIPE;
    addr_message(data);
    return length;
  }
  return -EPIPE;
}

static int bulk_in(uint8_t *data, int length)
{
  int available = vb.read_length - vb.read_cursor;
  int n = length < available ? length : available;
  if (n < 0)
    n = 0;
  memcpy(data, vb.read_buffer + vb.read_cursor, (size_t)n);
  vb.read_cursor += n;
  vb.read_left = vb.read_left > n ? vb.read_left - n : 0;
  debug("  i2c read data: %d bytes\n", n);
  return n;
}

static int vb_transfer(uint8_t endpoint, uint8_t *data, int length)
{
  if (endpoint == EP_OUT)
    return bulk_out(data, length);
  if (endpoint == EP_IN)
    return bulk_in(data, length);
  return -EPIPE;
}

/* A new configuration (every enumeration, a USB reset's too) starts the GPIO lines as inputs,
 * which is how the driver, bound afresh, believes them to be. The memory keeps its contents. */
static void vb_configured(void)
{
  memset(vb.ports, 0, sizeof vb.ports);
  vb.read_left = 0;
  vb.second_header_due = false;
  vb.i2c_status = 0;
}

static const struct endpoint vb_endpoints[] = {
    {EP_OUT, USB_ENDPOINT_XFER_BULK, 512, 0},
    {EP_IN, USB_ENDPOINT_XFER_BULK, 512, 0},
};

const struct emulated_device viperboard_device = {
    .name = "viperboard",
    .vendor_id = 0x2058,
    .product_id = 0x1005,
    .bcd_usb = 0x0200,
    .bcd_device = 0x0100,
    .speed = SPEED_HIGH,
    .manufacturer = "usbip-adapter",
    .product = "Emulated viperboard",
    .serial = "VIPER0001",
    .endpoints = vb_endpoints,
    .endpoint_count = 2,
    .vendor = vb_vendor,
    .transfer = vb_transfer,
    .configured = vb_configured,
};
