/* The pieces an emulated USB device is made of, shared by the USB/IP server and the devices. */
#ifndef EMULATED_H
#define EMULATED_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

/* The kernel's enum usb_device_speed, as vhci-hcd's attach file takes it. */
enum { SPEED_FULL = 2, SPEED_HIGH = 3 };

struct endpoint {
  uint8_t address;    /* bit 7 set: IN */
  uint8_t attributes; /* 2 bulk, 3 interrupt */
  uint16_t max_packet;
  uint8_t interval;
};

struct setup {
  uint8_t request_type;
  uint8_t request;
  uint16_t value;
  uint16_t index;
  uint16_t length;
};

/* Answers a vendor request or a transfer on a non-control endpoint. For IN, fills at most
 * `length` bytes of `data` and answers how many; for OUT, `data` holds `length` bytes and the
 * answer is the count taken. A negative answer is the URB status (-EPIPE: stall). */
typedef int (*vendor_handler)(const struct setup *setup, uint8_t *data, int length);
typedef int (*transfer_handler)(uint8_t endpoint, uint8_t *data, int length);

struct emulated_device {
  const char *name;
  uint16_t vendor_id;
  uint16_t product_id;
  uint16_t bcd_usb;
  uint16_t bcd_device;
  int speed;
  const char *manufacturer;
  const char *product;
  const char *serial;
  const struct endpoint *endpoints;
  int endpoint_count;
  vendor_handler vendor;
  transfer_handler transfer;
  /* Called at every SET_CONFIGURATION, so also after a USB reset re-enumerates. */
  void (*configured)(void);
};

extern const struct emulated_device tiny_usb_device;
extern const struct emulated_device viperboard_device;

/* The I2C bus both adapters drive. Each answers whether the address acknowledged; a read
 * that is not acknowledged fills `data` with 0xff, as an idle bus reads. */
bool bus_write(uint8_t address, const uint8_t *data, size_t length);
bool bus_read(uint8_t address, uint8_t *data, size_t length);

extern bool verbose;
void debug(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
