/* The adapter that the kernel's i2c-tiny-usb driver binds: every request is a vendor control
 * transfer to the interface; each I2C message is one transfer, its status asked afterwards. */
#include "emulated.h"

#include <errno.h>
#include <linux/i2c.h>
#include <linux/usb/ch9.h>

/* Requests 4 to 7 are all I2C messages. The low two bits are the start and stop flags, and here
   they only appear in the debug line. */
enum {
  CMD_ECHO = 0,
  CMD_GET_FUNC = 1,
  CMD_SET_DELAY = 2,
  CMD_GET_STATUS = 3,
  CMD_I2C_IO = 4, /* | 1: start before, | 2: stop after */
  CMD_I2C_IO_LAST = CMD_I2C_IO | 3,
};

/* The outcome of the last I2C message, kept until CMD_GET_STATUS asks for it. */
enum { STATUS_IDLE = 0, STATUS_ADDRESS_ACK = 1, STATUS_ADDRESS_NAK = 2 };

static struct {
  uint8_t status;
  uint16_t delay_us;
} tiny;

/* Writes the low `size` bytes of `value` little-endian, cut to `length`, and answers how many were
   written. For example, value 0x1234 with size 2 and length 1 writes 0x34 and answers 1. */
static int put_le(uint8_t *data, int length, uint32_t value, int size)
{
  int n = size < length ? size : length;
  for (int i = 0; i < n; ++i)
    data[i] = (uint8_t)(value >> (8 * i));
  return n;
}

static int tiny_vendor(const struct setup *s, uint8_t *data, int length)
{
  bool in = s->request_type & USB_DIR_IN;
  /* The 7-bit address is taken from wIndex. The message is answered with its full length whether
     or not the address acknowledged, so the driver learns of a NAK only through CMD_GET_STATUS. */
  if (s->request >= CMD_I2C_IO && s->request <= CMD_I2C_IO_LAST) {
    uint8_t address = s->index & 0x7f;
    bool ack =
        in ? bus_read(address, data, (size_t)length) : bus_write(address, data, (size_t)length);
    tiny.status = ack ? STATUS_ADDRESS_ACK : STATUS_ADDRESS_NAK;
    debug("  i2c %s %d bytes at 0x%02x (flags 0x%04x%s%s): %s\n", in ? "read" : "write", length,
          address, s->value, s->request & 1 ? ", start" : "", s->request & 2 ? ", stop" : "",
          ack ? "ack" : "nak");
    return length;
  }
  switch (s->request) {
  case CMD_ECHO:
    return in ? put_le(data, length, s->value, 2) : -EPIPE;
  case CMD_GET_FUNC:
    return in ? put_le(data, length, I2C_FUNC_I2C | I2C_FUNC_SMBUS_EMUL, 4) : -EPIPE;
  case CMD_SET_DELAY:
    tiny.delay_us = s->value;
    debug("  bit delay %u us\n", tiny.delay_us);
    /* The delay is stored and logged. An IN request gets zero bytes; an OUT request takes its
       data. */
    return in ? 0 : length;
  case CMD_GET_STATUS:
    return in ? put_le(data, length, tiny.status, 1) : -EPIPE;
  }
  return -EPIPE;
}

static int tiny_transfer(uint8_t endpoint, uint8_t *data, int length)
{
  (void)endpoint;
  (void)data;
  (void)length;
  /* The driver sends nothing to the interrupt endpoint, so any transfer stalls. */
  return -EPIPE;
}

static void tiny_configured(void)
{
  /* Clears the status so that an acknowledgement from before a reset is not reported after it. */
  tiny.status = STATUS_IDLE;
}

/* The interrupt endpoint is declared as the adapter's firmware has it; the driver never uses it. */
static const struct endpoint tiny_endpoints[] = {
    {USB_DIR_IN | 1, USB_ENDPOINT_XFER_INT, 8, 10},
};

const struct emulated_device tiny_usb_device = {
    .name = "tiny-usb",
    .vendor_id = 0x1c40,
    .product_id = 0x0534,
    .bcd_usb = 0x0110,
    .bcd_device = 0x0104,
    .speed = SPEED_FULL,
    .manufacturer = "usbip-adapter",
    .product = "Emulated i2c-tiny-usb",
    .serial = "TINY0001",
    .endpoints = tiny_endpoints,
    .endpoint_count = 1,
    .vendor = tiny_vendor,
    .transfer = tiny_transfer,
    .configured = tiny_configured,
};
