/* usbip-adapter: an emulated USB I2C adapter attached to this machine's vhci-hcd over a socket
 * pair, served in the foreground until SIGTERM or until the kernel drops the connection. */
#define _GNU_SOURCE /* ppoll */
#include "emulated.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* The wire format of drivers/usb/usbip/usbip_common.h: every header is 48 bytes, big-endian. */
enum {
  /* Command codes, as the first big-endian word of each header. The RET_ codes are the answers. */
  USBIP_CMD_SUBMIT = 1,
  USBIP_CMD_UNLINK = 2,
  USBIP_RET_SUBMIT = 3,
  USBIP_RET_UNLINK = 4,
  /* The direction word at header offset 12. */
  USBIP_DIR_IN = 1,
  HEADER_SIZE = 48,
  /* Bounds both the shared data buffer and the length a submit may carry. */
  MAX_TRANSFER = 65536,
  /* The state column of a vhci status line that marks a free port; attach only writes to such
     ports. */
  VDEV_ST_NULL = 4, /* a free vhci port */
};

static const char vhci_path[] = "/sys/devices/platform/vhci_hcd.0";

bool verbose;
/* Set by on_signal and read by serve only after ppoll returns EINTR. */
static volatile sig_atomic_t stop_requested;
/* The last SET_CONFIGURATION value, answered by GET_CONFIGURATION. It stays 0 until the host
   configures the device. */
static uint8_t configuration_value;

void debug(const char *format, ...)
{
  if (!verbose)
    return;
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
}

/* Reads a big-endian word; for example, 00 00 00 03 gives 3. */
static uint32_t get_be32(const uint8_t *p)
{
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static void put_be32(uint8_t *p, uint32_t v)
{
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

static void put_le16(uint8_t *p, uint16_t v)
{
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}

/* ---- descriptors ---- */

static int device_descriptor(const struct emulated_device *d, uint8_t *out)
{
  uint8_t *p = out;
  *p++ = USB_DT_DEVICE_SIZE;
  *p++ = USB_DT_DEVICE;
  put_le16(p, d->bcd_usb), p += 2;
  *p++ = 0; /* class, subclass and protocol per interface */
  *p++ = 0;
  *p++ = 0;
  *p++ = 64; /* ep0 max packet */
  put_le16(p, d->vendor_id), p += 2;
  put_le16(p, d->product_id), p += 2;
  put_le16(p, d->bcd_device), p += 2;
  *p++ = 1; /* manufacturer, product, serial string indexes */
  *p++ = 2;
  *p++ = 3;
  *p++ = 1; /* configurations */
  return (int)(p - out);
}

static int configuration_descriptor(const struct emulated_device *d, uint8_t *out)
{
  uint8_t *p = out;
  /* The configuration, its one interface and every endpoint, answered as one block. That is 25
     bytes with one endpoint and 32 with two, well within get_descriptor's 256-byte buffer. */
  int total = USB_DT_CONFIG_SIZE + USB_DT_INTERFACE_SIZE + d->endpoint_count * USB_DT_ENDPOINT_SIZE;
  *p++ = USB_DT_CONFIG_SIZE;
  *p++ = USB_DT_CONFIG;
  put_le16(p, (uint16_t)total), p += 2;
  *p++ = 1;                  /* interfaces */
  *p++ = 1;                  /* configuration value */
  *p++ = 0;                  /* no string */
  *p++ = USB_CONFIG_ATT_ONE; /* bus-powered */
  *p++ = 50;                 /* 100 mA */
  *p++ = USB_DT_INTERFACE_SIZE;
  *p++ = USB_DT_INTERFACE;
  *p++ = 0; /* number */
  *p++ = 0; /* alternate setting */
  *p++ = (uint8_t)d->endpoint_count;
  *p++ = USB_CLASS_VENDOR_SPEC;
  *p++ = 0;
  *p++ = 0;
  *p++ = 0; /* no string */
  for (int i = 0; i < d->endpoint_count; ++i) {
    const struct endpoint *e = &d->endpoints[i];
    *p++ = USB_DT_ENDPOINT_SIZE;
    *p++ = USB_DT_ENDPOINT;
    *p++ = e->address;
    *p++ = e->attributes;
    put_le16(p, e->max_packet), p += 2;
    *p++ = e->interval;
  }
  return (int)(p - out);
}

/* A string descriptor from UTF-8: UTF-16LE, at most 126 units; a byte that does not start a
 * valid sequence becomes U+FFFD. */
static int string_descriptor(const char *text, uint8_t *out)
{
  const uint8_t *s = (const uint8_t *)text;
  int units = 0;
  /* At most 126 units keeps bLength at 254 or below, so it fits in one byte and in the 256-byte
     buffer. */
  while (*s && units < 126) {
    uint32_t c = *s++;
    /* The number of continuation bytes a lead byte announces: 0xc0-0xdf gives 1, 0xe0-0xef gives
       2, 0xf0-0xf7 gives 3. */
    int more = c >= 0xf0 && c < 0xf8 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (c >= 0x80 && more == 0) {
      c = 0xfffd;
    } else if (more > 0) {
      /* Keeps only the lead byte's payload bits: 0x1f for one continuation, 0x0f for two, 0x07 for
         three. */
      c &= 0x3fu >> more;
      for (int i = 0; i < more; ++i) {
        /* A missing continuation byte ends the sequence without consuming that byte, so it is
           decoded next on its own. The terminating NUL also fails this test, so decoding never
           reads past the end of the text. */
        if ((*s & 0xc0) != 0x80) {
          c = 0xfffd;
          break;
        }
        c = c << 6 | (*s++ & 0x3f);
      }
    }
    /* A code point above U+FFFF needs a surrogate pair, so it is only encoded while two units
       remain. For example, U+1F600 leaves 0xF600, which gives 0xd83d then 0xde00. */
    if (c >= 0x10000 && c < 0x110000 && units < 125) {
      c -= 0x10000;
      put_le16(out + 2 + 2 * units++, (uint16_t)(0xd800 | c >> 10));
      put_le16(out + 2 + 2 * units++, (uint16_t)(0xdc00 | (c & 0x3ff)));
    } else {
      /* Otherwise a code point above U+FFFF becomes U+FFFD, whether no room is left for a pair or
         it lies beyond U+10FFFF. */
      put_le16(out + 2 + 2 * units++, c >= 0x10000 ? 0xfffd : (uint16_t)c);
    }
  }
  /* For example, "TINY0001" is 8 units, so the length is 18. */
  out[0] = (uint8_t)(2 + 2 * units);
  out[1] = USB_DT_STRING;
  return out[0];
}

/* ---- requests ---- */

static int copy_answer(uint8_t *data, int length, const uint8_t *from, int size)
{
  /* Cuts the answer to what the host asked for. A host that first asks for 9 bytes of the
     configuration gets only its header, with the total length inside. */
  int n = size < length ? size : length;
  memcpy(data, from, (size_t)n);
  return n;
}

static int get_descriptor(const struct emulated_device *d, const struct setup *s, uint8_t *data,
                          int length)
{
  uint8_t buffer[256];
  int size;
  uint8_t index = s->value & 0xff;
  /* wValue carries the descriptor type in its high byte and the index in its low byte. */
  switch (s->value >> 8) {
  case USB_DT_DEVICE:
    size = device_descriptor(d, buffer);
    break;
  case USB_DT_CONFIG:
    if (index != 0)
      return -EPIPE;
    size = configuration_descriptor(d, buffer);
    break;
  case USB_DT_STRING: {
    const char *strings[] = {d->manufacturer, d->product, d->serial};
    if (index == 0) {
      /* Index 0 lists the languages, here only 0x0409 stored little-endian. */
      const uint8_t languages[] = {4, USB_DT_STRING, 0x09, 0x04}; /* en-US */
      return copy_answer(data, length, languages, sizeof languages);
    }
    /* Indexes 1 to 3 map onto the strings array. Any higher index stalls. */
    if (index > 3)
      return -EPIPE;
    size = string_descriptor(strings[index - 1], buffer);
    break;
  }
  default:
    return -EPIPE;
  }
  return copy_answer(data, length, buffer, size);
}

static int standard_request(const struct emulated_device *d, const struct setup *s, uint8_t *data,
                            int length)
{
  switch (s->request) {
  case USB_REQ_GET_STATUS:
    return copy_answer(data, length, (const uint8_t[]){0, 0}, 2);
  case USB_REQ_CLEAR_FEATURE:
  case USB_REQ_SET_FEATURE:
  /* These are accepted with no effect; the address is never stored. */
  case USB_REQ_SET_ADDRESS:
    return 0;
  case USB_REQ_GET_DESCRIPTOR:
    return get_descriptor(d, s, data, length);
  case USB_REQ_GET_CONFIGURATION:
    return copy_answer(data, length, &configuration_value, 1);
  case USB_REQ_SET_CONFIGURATION:
    /* Only 0 (unconfigured) and 1 are taken. The device's configured hook runs for either, so its
       state resets on every enumeration. */
    if (s->value > 1)
      return -EPIPE;
    configuration_value = (uint8_t)s->value;
    d->configured();
    return 0;
  case USB_REQ_GET_INTERFACE:
    return copy_answer(data, length, (const uint8_t[]){0}, 1);
  case USB_REQ_SET_INTERFACE:
    return s->value == 0 ? 0 : -EPIPE;
  }
  return -EPIPE;
}

static int control_request(const struct emulated_device *d, const uint8_t *raw, uint8_t *data,
                           int length)
{
  /* The 8-byte setup packet sits at header offset 40, with its three 16-bit fields little-endian. */
  struct setup s = {raw[0], raw[1], (uint16_t)(raw[2] | raw[3] << 8),
                    (uint16_t)(raw[4] | raw[5] << 8), (uint16_t)(raw[6] | raw[7] << 8)};
  debug("control %02x %02x value %04x index %04x length %u\n", s.request_type, s.request, s.value,
        s.index, s.length);
  /* Caps the data at wLength, so no handler answers more than the host asked for. */
  if (length > s.length)
    length = s.length;
  /* Class requests and any other type stall. */
  switch (s.request_type & USB_TYPE_MASK) {
  case USB_TYPE_STANDARD:
    return standard_request(d, &s, data, length);
  case USB_TYPE_VENDOR:
    return d->vendor(&s, data, length);
  }
  return -EPIPE;
}

/* ---- the connection ---- */

static void on_signal(int signal)
{
  (void)signal;
  stop_requested = 1;
}

/* Reads or writes exactly `size` bytes; answers 0 at the end of the connection or on an error. */
static int transfer_all(int fd, uint8_t *buffer, size_t size, bool writing)
{
  /* Loops over short reads and writes and retries after EINTR. A read of 0 is the end of the
     connection, and a write of 0 is treated the same way. */
  size_t done = 0;
  while (done < size) {
    ssize_t n =
        writing ? write(fd, buffer + done, size - done) : read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return 0;
    done += (size_t)n;
  }
  return 1;
}

static int submit(const struct emulated_device *d, int fd, const uint8_t *header, uint8_t *data)
{
  /* Header fields used: seqnum at 4, direction at 12, endpoint at 16, buffer length at 24, packet
     count at 32. A refused transfer answers 0, which makes serve give up. */
  uint32_t seqnum = get_be32(header + 4);
  bool in = get_be32(header + 12) == USBIP_DIR_IN;
  uint8_t endpoint = (uint8_t)get_be32(header + 16);
  int32_t length = (int32_t)get_be32(header + 24);
  int32_t packets = (int32_t)get_be32(header + 32);
  if (length < 0 || length > MAX_TRANSFER || packets > 0) {
    fprintf(stderr, "usbip-adapter: unsupported transfer (%d bytes, %d packets)\n", length,
            packets);
    return 0;
  }
  /* OUT data follows its header on the socket. It must be read before the reply is sent, or the
     next header would be read out of the middle of it. */
  if (!in && !transfer_all(fd, data, (size_t)length, false))
    return 0;

  int status = 0, actual;
  if (endpoint == 0) {
    actual = control_request(d, header + 40, data, length);
  } else {
    debug("%s endpoint 0x%02x, %d bytes\n", in ? "in" : "out", endpoint, length);
    /* The header's endpoint number has no direction bit, so IN adds USB_DIR_IN. Viperboard's IN
       endpoint 6, for example, arrives as 0x86. */
    actual = d->transfer((uint8_t)(endpoint | (in ? USB_DIR_IN : 0)), data, length);
  }
  /* A negative answer becomes the URB status with no data, such as -EPIPE for a stall. */
  if (actual < 0) {
    status = actual;
    actual = 0;
    debug("  stall\n");
  }

  uint8_t reply[HEADER_SIZE] = {0};
  put_be32(reply, USBIP_RET_SUBMIT);
  put_be32(reply + 4, seqnum);
  /* The status goes at offset 20 and the actual length at 24. The other fields stay zero. */
  put_be32(reply + 20, (uint32_t)status);
  put_be32(reply + 24, (uint32_t)actual);
  /* An IN reply is followed by exactly `actual` data bytes. */
  return transfer_all(fd, reply, HEADER_SIZE, true) &&
         (!in || transfer_all(fd, data, (size_t)actual, true));
}

/* Every submit is answered at once, so an unlink always comes too late: status 0 says so. */
static int unlink_request(int fd, const uint8_t *header)
{
  uint8_t reply[HEADER_SIZE] = {0};
  put_be32(reply, USBIP_RET_UNLINK);
  /* The answer reuses the unlink's own seqnum. Offset 20 of the request holds the seqnum it is
     trying to cancel. */
  memcpy(reply + 4, header + 4, 4);
  debug("unlink of %u\n", get_be32(header + 20));
  return transfer_all(fd, reply, HEADER_SIZE, true);
}

/* One buffer reused by every submit, which is safe because serve handles them one at a time. */
static uint8_t transfer_data[MAX_TRANSFER];

/* Serves until SIGTERM (answers 1) or the end of the connection (answers 0), -1 on a fault. */
static int serve(const struct emulated_device *d, int fd, const sigset_t *wait_mask)
{
  uint8_t *data = transfer_data;
  uint8_t header[HEADER_SIZE];
  for (;;) {
    struct pollfd pfd = {fd, POLLIN, 0};
    /* wait_mask lets SIGTERM and SIGINT in only during this wait. A signal makes ppoll fail with
       EINTR, and the flag is checked then. */
    if (ppoll(&pfd, 1, NULL, wait_mask) < 0) {
      if (errno != EINTR)
        return -1;
      if (stop_requested)
        return 1;
      /* EINTR without a stop request simply resumes waiting. */
      continue;
    }
    /* An end of the connection before a full header counts as the kernel closing it, answered 0. */
    if (!transfer_all(fd, header, HEADER_SIZE, false))
      return 0;
    uint32_t command = get_be32(header);
    int ok;
    if (command == USBIP_CMD_SUBMIT) {
      ok = submit(d, fd, header, data);
    } else if (command == USBIP_CMD_UNLINK) {
      ok = unlink_request(fd, header);
    } else {
      fprintf(stderr, "usbip-adapter: unknown command %u\n", command);
      ok = 0;
    }
    /* A failed submit or unlink, or an unknown command, ends serving with -1. */
    if (!ok)
      return -1;
  }
}

/* Attaches `socket` to the first free vhci port of the hub that suits the device's speed;
 * answers the port, or -1. Another attach may take a port between reading and writing: then
 * the next free one is tried. */
static int attach(const struct emulated_device *d, int socket)
{
  char path[128];
  snprintf(path, sizeof path, "%s/status", vhci_path);
  FILE *status = fopen(path, "r");
  if (!status) {
    fprintf(stderr, "usbip-adapter: %s: %s (is vhci-hcd loaded?)\n", path, strerror(errno));
    return -1;
  }
  snprintf(path, sizeof path, "%s/attach", vhci_path);
  char line[256];
  int attached = -1;
  /* The header line fails sscanf and is skipped. Only free ports on "hs" lines are tried. */
  while (attached < 0 && fgets(line, sizeof line, status)) {
    char hub[4];
    unsigned port, state;
    if (sscanf(line, "%3s %u %u", hub, &port, &state) != 3 || strcmp(hub, "hs") != 0 ||
        state != VDEV_ST_NULL)
      continue;
    int fd = open(path, O_WRONLY);
    if (fd < 0) {
      fprintf(stderr, "usbip-adapter: %s: %s\n", path, strerror(errno));
      break;
    }
    char request[64];
    /* The attach line is port, socket descriptor, devid and speed. The devid is 0x10000 + port +
       2, so port 3 gives 0x10005. */
    int n = snprintf(request, sizeof request, "%u %d %u %d", port, socket, 0x10000u + port + 2,
                     d->speed);
    /* EBUSY means another attach took the port first, so the loop goes on to the next free line.
       Any other error ends the search. */
    int error = write(fd, request, (size_t)n) == n ? 0 : errno;
    close(fd);
    if (error == 0) {
      attached = (int)port;
    } else if (error != EBUSY) {
      fprintf(stderr, "usbip-adapter: attach to port %u: %s\n", port, strerror(error));
      break;
    }
  }
  fclose(status);
  if (attached < 0)
    fprintf(stderr, "usbip-adapter: no free vhci port took the device\n");
  return attached;
}

static void usage(void)
{
  fprintf(stderr, "usage: usbip-adapter [--verbose] [--manufacturer TEXT] [--product TEXT]\n"
                  "                     [--serial TEXT] tiny-usb|viperboard\n");
}

int main(int argc, char **argv)
{
  struct emulated_device device;
  const char *manufacturer = NULL, *product = NULL, *serial = NULL, *kind = NULL;
  /* Options may come before or after the kind. An unknown option, a second kind, or an option
     missing its value ends with usage and exit code 2. */
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (strcmp(a, "--verbose") == 0)
      verbose = true;
    else if (strcmp(a, "--manufacturer") == 0 && i + 1 < argc)
      manufacturer = argv[++i];
    else if (strcmp(a, "--product") == 0 && i + 1 < argc)
      product = argv[++i];
    else if (strcmp(a, "--serial") == 0 && i + 1 < argc)
      serial = argv[++i];
    else if (!kind && a[0] != '-')
      kind = a;
    else
      return usage(), 2;
  }
  /* The chosen device is copied, so the string options override the copy and leave the shared
     constant unchanged. */
  if (kind && strcmp(kind, tiny_usb_device.name) == 0)
    device = tiny_usb_device;
  else if (kind && strcmp(kind, viperboard_device.name) == 0)
    device = viperboard_device;
  else
    return usage(), 2;
  if (manufacturer)
    device.manufacturer = manufacturer;
  if (product)
    device.product = product;
  if (serial)
    device.serial = serial;

  /* SIGTERM waits while the connection is read, and is taken only in ppoll. */
  sigset_t blocked, wait_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  /* The mask from before blocking is saved into wait_mask. ppoll restores it, so the signals can
     arrive only during that wait. */
  sigprocmask(SIG_BLOCK, &blocked, &wait_mask);
  struct sigaction action = {0};
  action.sa_handler = on_signal;
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  /* With SIGPIPE ignored, writing to a closed socket fails with an error, which transfer_all
     reports as 0. */
  signal(SIGPIPE, SIG_IGN);

  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) < 0) {
    perror("usbip-adapter: socketpair");
    return 1;
  }
  /* The kernel takes the socket by its descriptor number, written into the attach file. */
  int port = attach(&device, sockets[1]);
  /* The kernel holds its own reference to its end now. */
  close(sockets[1]);
  if (port < 0)
    return 1;
  fprintf(stderr, "usbip-adapter: %s %04x:%04x attached to vhci port %d\n", device.name,
          device.vendor_id, device.product_id, port);

  int result = serve(&device, sockets[0], &wait_mask);
  close(sockets[0]);
  if (result > 0)
    fprintf(stderr, "usbip-adapter: stopped, device detached\n");
  else if (result == 0)
    fprintf(stderr, "usbip-adapter: the kernel closed the connection\n");
  /* Both a stop by signal and a close by the kernel exit with 0. Only a fault gives 1. */
  return result < 0 ? 1 : 0;
}
