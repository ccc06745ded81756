#!/bin/sh
# The checks inside the virtual machine, one line per result (README.md): the Linux library
# through vm-bridge-driver, compared with i2c-tools, the gpiod tools and sysfs on the same
# adapter. Groups: i801, stub, user, tiny, viper, identity, reset; /opt/bridge/only may name a
# subset. The group emulation runs only when named (scripts/vm-test.sh --refuse-32-bit).
library=/opt/bridge/libbridge-linux.so
driver=/opt/bridge/vm-bridge-driver
errno_probe=/opt/bridge/vm-i2c-errno
only=$(cat /opt/bridge/only 2>/dev/null)
speed=100000
limit=20 # seconds for one library call; TCG is slow, a hang is for good

# Busybox's shell runs its own applets before anything on PATH, and it has applets named like
# i2c-tools (with other arguments): these functions call the real ones.
for tool in i2cdetect i2cget i2cset i2ctransfer i2cdump; do
  eval "$tool() { /usr/sbin/$tool \"\$@\"; }"
done

group=setup
pass() { echo "PASS $group: $*"; }
fail() { echo "FAIL $group: $*"; }
info() { echo "INFO $group: $*"; }
check() { # WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
wanted() { [ -z "$only" ] || echo " $only " | grep -q " $1 "; }
centiseconds() { awk '{ printf "%d", $1 * 100 }' /proc/uptime; }
seconds() { awk -v c="$1" 'BEGIN { printf "%.2f", c / 100 }'; }

# The adapter number whose name starts with $1.
bus_named() {
  for adapter in /sys/bus/i2c/devices/i2c-*; do
    case "$(cat "$adapter/name")" in "$1"*) echo "${adapter##*-}"; return 0 ;; esac
  done
  return 1
}

# --- one driver at a time, on two FIFOs: the library stays started and idle between calls
driver_pid=
start_driver() { # ENVIRONMENT...
  rm -f /tmp/calls /tmp/answers
  mkfifo /tmp/calls /tmp/answers
  env "$@" "$driver" "$library" </tmp/calls >/tmp/answers 2>/tmp/driver.err &
  driver_pid=$!
  exec 3>/tmp/calls 4</tmp/answers
  driver_stuck=
}
# call [-t SECONDS] FUNCTION ARGUMENTS...: the answer in $answer, "timeout" when none came;
# after a timeout the driver is given up (it may sit in the kernel for good).
call() {
  local wait=$limit
  [ "$1" = -t ] && { wait=$2; shift 2; }
  if [ -n "$driver_stuck" ]; then answer=timeout; return 1; fi
  echo "$*" >&3
  if ! read -t "$wait" answer <&4; then
    answer=timeout
    driver_stuck=1
    info "$1 gave no answer within $wait s; the driver's state: $(state_of "$driver_pid")"
    return 1
  fi
}
stop_driver() {
  exec 3>&- 4<&-
  if [ -z "$driver_stuck" ]; then
    wait "$driver_pid" 2>/dev/null
  else
    kill -9 "$driver_pid" 2>/dev/null
  fi
  sed 's/^/# driver: /' /tmp/driver.err
}
state_of() { awk '/^State:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
# The kernel stack of a process, for the log.
stack_of() { sed 's/^/# stack: /' "/proc/$1/stack" 2>/dev/null; }

# Runs a command in the background and waits up to $1 centiseconds for it to end;
# $took is the time it took, or empty when it is still running.
timed() {
  local budget=$1 start pid
  shift
  background=
  start=$(centiseconds)
  "$@" &
  pid=$!
  took=
  while [ $(($(centiseconds) - start)) -le "$budget" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      took=$(($(centiseconds) - start))
      return 0
    fi
    usleep 20000
  done
  background=$pid
  return 1
}
# Waits up to $2 centiseconds for path $1 to go; $took as above.
gone_within() {
  local start
  start=$(centiseconds)
  took=
  while [ $(($(centiseconds) - start)) -le "$2" ]; do
    [ -e "$1" ] || { took=$(($(centiseconds) - start)); return 0; }
    usleep 20000
  done
  return 1
}

# The bytes i2c-tools read from register $3 on, $4 of them, as "xx xx ...": i2cdump's read
# byte data of each register, in one run (QEMU's i801 gets the last byte of an I2C block read
# wrong, so no block read here).
tool_bytes() { # BUS ADDRESS REGISTER COUNT
  i2cdump -y -r "$(($3))-$(($3 + $4 - 1))" "$1" "$2" b | awk 'NR > 1 {
    for (i = 0; i < 16; ++i) {
      byte = substr($0, 5 + 3 * i, 2)
      if (byte ~ /^([0-9a-f][0-9a-f]|XX)$/) printf "%s%s", n++ ? " " : "", byte
    } } END { print "" }'
}

# --- on an SMBus-only adapter, the SMBus transfers that put the same bytes on the bus;
# the slave at $2 is a register file: send byte sets its pointer, receive byte reads on.
smbus_equivalents() { # BUS ADDRESS
  local bus=$1 address=$2 count value data expected got
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  check "DllInit" 0 "$answer"

  i2cset -y "$bus" "$address" 0x10 0x5a b
  call WriteI2cData "$address" $speed 0x10
  check "write of 1 byte (send byte)" 0 "$answer"
  call ReadI2cData "$address" 1 $speed
  check "read of 1 byte (receive byte) after it, as i2cset wrote" "0 5a" "$answer"
  i2cset -y "$bus" "$address" 0x10
  check "i2cget's receive byte reads the same" 0x5a "$(i2cget -y "$bus" "$address" 2>&1)"

  call WriteI2cData "$address" $speed 0x11 0xa5
  check "write of 2 bytes (write byte data)" 0 "$answer"
  check "i2cget reads what it wrote" 0xa5 "$(i2cget -y "$bus" "$address" 0x11 b 2>&1)"

  # Each count first through i2cset (the bytes inverted), then through the library: the same
  # answer, and the library's bytes read back. An adapter may fail some counts (QEMU's i801
  # times out on 32 data bytes): then the library's answer is -2, as for any kernel error.
  local bad= tools inverted
  for count in 3 4 8 17 32 33; do
    data=
    inverted=
    expected=
    value=1
    while [ "$value" -lt "$count" ]; do
      byte=$(((count * 7 + value) & 255))
      data="$data $byte"
      inverted="$inverted $((255 - byte))"
      expected="$expected $(printf %02x "$byte")"
      value=$((value + 1))
    done
    if i2cset -y "$bus" "$address" 0x40 $inverted i 2>/dev/null; then tools=0; else tools=-2; fi
    call WriteI2cData "$address" $speed 0x40 $data
    if [ "$answer" != "$tools" ]; then
      bad="$bad $count:$answer/i2cset:$tools"
      continue
    fi
    [ "$tools" = 0 ] || { info "a write of $count bytes fails here, through i2cset too"; continue; }
    got=$(tool_bytes "$bus" "$address" 0x40 $((count - 1)))
    [ "$got" = "${expected# }" ] || bad="$bad $count:[$got]"
  done
  check "write of 3 to 33 bytes (I2C block write) as i2cset answers and i2cget reads back" "" "${bad# }"
  [ -z "$bad" ] || i2cdump -y "$bus" "$address" b | sed 's/^/# i2cdump: /'

  call ReadI2cData "$address" 2 $speed
  check "read of 2 bytes has no SMBus equivalent" -3 "$answer"
  call WriteI2cData "$address" $speed $(seq 1 34)
  check "write of 34 bytes has no SMBus equivalent" -3 "$answer"
  stop_driver
}

# --- register reads as i2cget makes them: the library's combined transfer (BridgeWriteRead),
# the register written and read apart, and i2cget's byte, word and block forms on the same
# register; and register writes against i2cset. A slave that needs the repeated start answers
# the combined transfer and i2cget alike, and the reads apart differently.
register_access() { # BUS ADDRESS
  local bus=$1 address=$2 count mode tools combined apart differ= bad=
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  i2cset -y "$bus" "$address" 0x60 0x5a
  call BridgeWriteRead "$address" 1 $speed 0x60
  check "register read of what i2cset wrote" "0 5a" "$answer"
  call WriteI2cData "$address" $speed 0x61 0xa5
  check "register write that i2cget reads back" 0xa5 "$(i2cget -y "$bus" "$address" 0x61 b 2>&1)"
  i2cset -y "$bus" "$address" 0x62 0x11 0x22 0x33 i
  for count in 1 2 3 32; do
    case $count in 1) mode=b ;; 2) mode=w ;; *) mode="i $count" ;; esac
    # i2cget prints a word as 0xHHLL, the low byte first on the bus.
    tools=$(i2cget -y "$bus" "$address" 0x60 $mode 2>/dev/null |
      sed 's/^0x\(..\)\(..\)$/0x\2 0x\1/' | plain_bytes)
    call BridgeWriteRead "$address" $count $speed 0x60
    combined=$answer
    [ "$combined" = "0 $tools" ] || bad="$bad $count:[$combined]/i2cget:[$tools]"
    call WriteI2cData "$address" $speed 0x60
    call ReadI2cData "$address" $count $speed
    apart=$answer
    [ "${apart%% *}" = 0 ] && [ "$apart" != "$combined" ] && differ="$differ $count"
  done
  check "register reads of 1, 2, 3 and 32 bytes equal to i2cget b, w, i" "" "${bad# }"
  if [ -n "$differ" ]; then
    info "register reads of${differ} bytes differ when written and read apart: this slave needs the repeated start"
  else
    info "register reads: the combined transfer and the write and read apart answer alike here"
  fi
  call BridgeWriteRead "$address" 2 $speed 0x00 0x60
  if ! i2cdetect -F "$bus" | grep -q '^I2C  *yes'; then
    check "a register of two bytes has no SMBus read" -3 "$answer"
  else
    check "a register of two bytes equal to i2ctransfer" \
      "0 $(i2ctransfer -y "$bus" w2@"$address" 0x00 0x60 r2 | plain_bytes)" "$answer"
  fi
  call BridgeWriteRead 0x30 1 $speed 0x60
  info "register read at the empty address 0x30: $answer"
  stop_driver
}

# --- no acknowledge: -5, and the adapter still answers
no_acknowledge() { # BUS EMPTY-ADDRESS GOOD-ADDRESS
  local bus=$1 empty=$2 good=$3 kernel
  kernel=$("$errno_probe" /dev/i2c-"$bus" "$empty")
  info "no acknowledge at $empty, the kernel: $kernel"
  # What the kernel means: ENXIO, EREMOTEIO and ENODEV are no acknowledge (-5); a driver
  # that cannot tell a missing acknowledge from other faults (EPROTO, EIO) gets -2.
  local errno expected=-2 meaning="another error"
  errno=$(echo "$kernel" | sed 's/.*rdwr=//; s/ smbus=/ /; s/^- //; s/ .*//')
  case "$errno" in ENXIO | EREMOTEIO | ENODEV) expected=-5 meaning="no acknowledge" ;; esac
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  call WriteI2cData "$empty" $speed
  local probe=$answer
  check "probe of the empty address $empty answers $meaning ($errno)" $expected "$probe"
  call WriteI2cData "$good" $speed
  check "the adapter answers a probe afterwards" 0 "$answer"
  call ReadI2cData "$empty" 1 $speed
  check "read from the empty address $empty answers $meaning ($errno)" $expected "$answer"
  call ReadI2cData "$good" 1 $speed
  check "the adapter answers a read afterwards" 0 "${answer%% *}"
  call GetConnectionStatus
  check "and counts as connected" 1 "$answer"
  stop_driver
  noack_row="$kernel, library $probe"
}

# --- an address a kernel driver holds probes as present
held_address() { # BUS ADDRESS
  local bus=$1 address=$2 kernel
  echo 24c02 "$address" >/sys/bus/i2c/devices/i2c-"$bus"/new_device
  local client
  client=/sys/bus/i2c/devices/$bus-$(printf %04x "$address")
  check "at24 holds $address" at24 "$(basename "$(readlink "$client/driver")")"
  i2cdetect -y "$bus" "$address" "$address" | grep -q UU
  check "i2cdetect shows $address as UU" 0 $?
  kernel=$("$errno_probe" /dev/i2c-"$bus" "$address")
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  call WriteI2cData "$address" $speed
  check "probe of the held address $address answers present" 0 "$answer"
  held_row="$kernel, library $answer"
  stop_driver
}

# --- an unbind or unplug completes with the library started and idle
teardown_while_idle() { # WHAT BUS PATH-THAT-GOES COMMAND...
  local what=$1 bus=$2 path=$3
  shift 3
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  call ReadI2cData 0x50 1 $speed
  local before
  before=$(centiseconds)
  if timed 100 "$@" && gone_within "$path" $((100 - took)); then
    took=$(($(centiseconds) - before))
    pass "$what completes within a second with the library idle ($(seconds "$took") s)"
  else
    fail "$what has not completed after a second with the library idle"
    dmesg | tail -n 5 | sed 's/^/# kernel: /'
    [ -n "$background" ] && stack_of "$background"
    call GetConnectionStatus
    if gone_within "$path" 1000; then
      info "$what completed $(seconds $(($(centiseconds) - before))) s after it began, at the library's next call"
    fi
  fi
  call ReadI2cData 0x50 1 $speed
  after_row="library $answer"
  check "after $what the library answers adapter gone" -7 "$answer"
  stop_driver
}

# --- the USB adapters, emulated over USB/IP
emulator_pid=
# Attaches one emulated device and waits for its I2C adapter; sets $bus, $usb (the USB
# device's sysfs folder) and $emulator_pid.
attach() { # KIND ADAPTER-NAME
  # Not on the driver's FIFOs, or the driver would never see the end of its input.
  usbip-adapter "$1" 2>>/tmp/emulator.err 3>&- 4<&- &
  emulator_pid=$!
  local waited=0
  bus=
  while [ "$waited" -lt 300 ]; do
    bus=$(bus_named "$2") && break
    usleep 100000
    waited=$((waited + 1))
  done
  if [ -z "$bus" ]; then
    fail "no $2 adapter 30 s after usbip-adapter $1"
    return 1
  fi
  usb=$(readlink -f /sys/bus/i2c/devices/i2c-"$bus")
  while [ ! -e "$usb/idVendor" ] && [ "$usb" != / ]; do usb=$(dirname "$usb"); done
  info "adapter i2c-$bus: $(cat /sys/bus/i2c/devices/i2c-"$bus"/name), USB $(basename "$usb")"
}
detach() {
  kill "$emulator_pid" 2>/dev/null
  gone_within "$usb" 500
  sed 's/^/# emulator: /' /tmp/emulator.err
  : >/tmp/emulator.err
}

# i2ctransfer's bytes as the driver prints them: "0x0a 0x0b" -> "0a 0b".
plain_bytes() { sed 's/0x//g'; }

# Data equal to i2ctransfer and i2cget on the same adapter; the emulated bus has a 256-byte
# memory at 0x50 (the first byte written sets its pointer) and a read-only device at 0x48.
usb_data() { # BUS LONGEST-WRITE
  local bus=$1 longest=$2 data expected
  call WriteI2cData 0x50 $speed 0 $(seq 101 116)
  check "write of 17 bytes" 0 "$answer"
  expected=$(printf '%02x ' $(seq 101 116))
  check "i2ctransfer reads them back" "${expected% }" \
    "$(i2ctransfer -y "$bus" w1@0x50 0 r16 | plain_bytes)"
  i2ctransfer -y "$bus" w5@0x50 0x20 0x31 0x32 0x33 0x34
  call WriteI2cData 0x50 $speed 0x20
  call ReadI2cData 0x50 4 $speed
  check "read of what i2ctransfer wrote" "0 31 32 33 34" "$answer"
  call WriteI2cData 0x50 $speed 0x21
  call ReadI2cData 0x50 1 $speed
  check "read of 1 byte equal to i2cget" "0 $(i2cget -y "$bus" 0x50 0x21 | plain_bytes)" "$answer"
  call ReadI2cData 0x48 8 $speed
  check "read of 8 bytes of the fixed device equal to i2ctransfer" \
    "0 $(i2ctransfer -y "$bus" r8@0x48 | plain_bytes)" "$answer"
  # The longest write the driver takes, then all 256 bytes back.
  data=$(awk -v n="$longest" 'BEGIN { for (i = 1; i < n; ++i) printf " %d", (i * 13) % 256 }')
  call WriteI2cData 0x50 $speed 0 $data
  check "write of $longest bytes" 0 "$answer"
  call WriteI2cData 0x50 $speed 0
  call ReadI2cData 0x50 256 $speed
  expected=$(i2ctransfer -y "$bus" w1@0x50 0 r256 | plain_bytes)
  check "read of 256 bytes equal to i2ctransfer" "0 $expected" "$answer"
  expected=$(awk -v n="$longest" 'BEGIN { for (i = 1; i < n; ++i) m[(i - 1) % 256] = (i * 13) % 256
    for (i = 0; i < 256; ++i) printf "%s%02x", i ? " " : "", m[i] }')
  check "which holds the bytes written last" "0 $expected" "$answer"
}

# GPIO direction and value equal to gpioinfo and gpioget, the ADC equal to sysfs.
usb_gpio_adc() {
  local directions line iio
  info "GPIO chips: $(gpiodetect | tr '\n' ' '); GP0 to GP3 on $chip"
  call GetGpPinConfiguration 1
  directions=$(gpioinfo "$chip" | awk '/line +[0-3]:/ { printf "%s%s", n++ ? " " : "", $0 ~ /output/ ? "00" : "01" }')
  check "directions of GP0 to GP3 as gpioinfo $chip shows them" "$directions" \
    "$(echo "$answer" | cut -d' ' -f6-9)"
  levels=
  for line in 0 1 2 3; do
    call ReadGpioPinValue $line
    levels="$levels $answer"
  done
  levels=${levels# }
  call SetGpPinDirection 1 0 0
  check "GP0 turned into an output" 0 "$answer"
  call WriteGpioPinValue 0 1
  check "GP0 driven high" 0 "$answer"
  call ReadGpioPinValue 0
  check "GP0 reads back high" 1 "$answer"
  check "gpioinfo shows line 0 as an output" 1 "$(gpioinfo "$chip" | grep -c 'line *0:.*output')"
  call GetGpPinDirection 1 0
  check "GetGpPinDirection agrees" 0 "$answer"
  iio=$(ls -d "$usb"/*/*/iio:device* 2>/dev/null | head -n 1)
  call GetAdcData
  check "ADC channels 0 to 2 equal to sysfs" \
    "0 $(cat "$iio"/in_voltage0_raw) $(cat "$iio"/in_voltage1_raw) $(cat "$iio"/in_voltage2_raw)" "$answer"
}

# Every other function once, each answer as the library's README says for a USB adapter:
# the identity from the USB parent's sysfs, -3 where no generic interface holds the setting.
every_function() {
  local attributes power wakeup current serial_enabled=0 mismatches= call expected
  attributes=$((0x$(cat "$usb"/bmAttributes)))
  power=$(((attributes >> 6) & 1))
  wakeup=$(((attributes >> 5) & 1))
  current=$(sed 's/mA//' "$usb"/bMaxPower)
  [ -e "$usb"/serial ] && serial_enabled=1
  while IFS='|' read -r call expected; do
    [ -n "$call" ] || continue
    call $call
    echo "# $call -> $answer"
    [ "$expected" = "*" ] && case "$answer" in -* | timeout | error*) ;; *) continue ;; esac
    [ "${answer% }" = "$expected" ] || mismatches="$mismatches; $call: $answer (expected $expected)"
  done <<EOF
GetUsbVid|$((0x$(cat "$usb"/idVendor)))
GetUsbPid|$((0x$(cat "$usb"/idProduct)))
SetUsbVidPid 0x1209 1|-3
GetUsbPowerSource|$power
SetUsbPowerSource 0|-3
GetUsbRemoteWakeupEnable|$wakeup
SetUsbRemoteWakeupEnable 0|-3
GetUsbCurrentRequirement|$current
SetUsbCurrentRequirement 100|-3
GetSerialNumberEnumerationEnable|$serial_enabled
SetSerialNumberEnumerationEnable 1|-3
GetConnectionStatus|1
GetDevCount|1
GetUsbStringManufacturer|0 $(cat "$usb"/manufacturer)
GetUsbStringDescriptor|0 $(cat "$usb"/product)
GetSerialNumber|0 $(cat "$usb"/serial)
GetFactorySerialNumber|-3
GetFirmwareVersion|*
GetHardwareVersion|-3
GetInterruptPinMode 1|-3
SetInterruptPinMode 1 0|-3
GetClockPinDividerValue 1|-3
GetClockPinDutyCycle 1|-3
SetClockPinConfiguration 1 1 0|-3
GetDacVoltageReference|-3
SetDacVoltageReference 1 0|-3
GetDacValue|-3
SetDacValue 1 0|-3
GetAdcVoltageReference|-3
SetAdcVoltageReference 1 0|-3
GetInitialPinValueLedUartTx|-3
SetInitialPinValueLedUartTx 0|-3
GetInitialPinValueLedUartRx|-3
SetInitialPinValueLedUartRx 0|-3
GetInitialPinValueLedI2c|-3
SetInitialPinValueLedI2c 0|-3
GetInitialPinValueSspnd|-3
SetInitialPinValueSspnd 0|-3
GetInitialPinValueUsbcfg|-3
SetInitialPinValueUsbcfg 0|-3
ClearInterruptPinState|-3
SetGpPinConfiguration 1 0 0 0 0 1 1 1 1 0 0 0 0|0
StopI2cDataTransfer|0
EOF
  check "every other function answers as documented" "" "${mismatches#; }"
}

# One adapter's checks, from attach to unplug; the reset is left for the end.
usb_adapter() { # KIND ADAPTER-NAME I2C-DRIVER LONGEST-WRITE
  local kind=$1 name=$2 i2c_driver=$3 longest=$4 noack held after bound
  attach "$kind" "$name" || return 0
  # The viperboard has two GPIO chips: the key names port A, so that the tools read the same.
  chip=
  [ "$kind" = viperboard ] && chip=$(gpiodetect | awk '/\[viperboard gpio a\]/ { print $1 }')
  if [ -n "$chip" ]; then start_driver BRIDGE_GPIO="$chip"; else start_driver; fi
  call DllInit
  check "DllInit takes the one adapter under a USB device" 0 "$answer"
  call GetUsbVid
  check "GetUsbVid as sysfs" "$(printf %d 0x"$(cat "$usb"/idVendor)")" "$answer"
  usb_data "$bus" "$longest"
  if [ "$kind" = viperboard ]; then
    usb_gpio_adc
    every_function
  fi
  stop_driver
  register_access "$bus" 0x50
  # gpioget requests the lines, which the library may hold while it runs.
  [ "$kind" = viperboard ] &&
    check "levels of GP0 to GP3 as gpioget $chip reads them" "$(gpioget "$chip" 0 1 2 3)" "$levels"

  no_acknowledge "$bus" 0x30 0x50
  noack=$noack_row
  held_address "$bus" 0x48
  held=$held_row
  echo 0x48 >/sys/bus/i2c/devices/i2c-"$bus"/delete_device

  bound=$(readlink -f /sys/bus/i2c/devices/i2c-"$bus"/device)
  teardown_while_idle "unbind of $i2c_driver" "$bus" /sys/bus/i2c/devices/i2c-"$bus" \
    sh -c "echo $(basename "$bound") >$bound/driver/unbind"
  if [ -z "$driver_stuck" ]; then
    echo "$(basename "$bound")" >/sys/bus/"$(basename "$(readlink -f "$bound/subsystem")")"/drivers/"$i2c_driver"/bind 2>/dev/null
  fi
  bus=$(bus_named "$name") || { fail "$i2c_driver did not bind again"; detach; return 0; }
  # Two ways out: the device's server ends, or the host controller lets the port go.
  if [ "$kind" = tiny-usb ]; then
    teardown_while_idle "USB detach (the emulator ended)" "$bus" "$usb" kill "$emulator_pid"
  else
    local port
    port=$(sed -n 's/.*attached to vhci port \([0-9]*\).*/\1/p' /tmp/emulator.err | tail -n 1)
    teardown_while_idle "USB detach (vhci-hcd's detach of port $port)" "$bus" "$usb" \
      sh -c "echo $port >/sys/devices/platform/vhci_hcd.0/detach"
  fi
  after=$after_row
  detach
  echo "TABLE $i2c_driver | $noack | $after (detach) | $held"
}

# The chosen adapter went while the library was idle, and what came took its bus number:
# a write answers -7 and leaves that bus alone, so does the next call, until DllInit.
after_replug() { # WHAT OLD-BUS ADDRESS
  local what=$1 old=$2 address=$3 before
  if [ "$bus" != "$old" ]; then
    fail "$what: took i2c-$bus, not i2c-$old, so the check cannot be made"
    return 1
  fi
  before=$(i2cget -y "$bus" "$address" 0x10 b 2>&1)
  call WriteI2cData "$address" $speed 0x10 0x99
  check "$what (i2c-$bus): a write answers adapter gone" -7 "$answer"
  check "$what: register 0x10 is untouched, as i2cget reads it" "$before" \
    "$(i2cget -y "$bus" "$address" 0x10 b 2>&1)"
  call GetConnectionStatus
  check "$what: the next call answers adapter gone too" -7 "$answer"
  call DllInit
  check "$what: DllInit takes it" 0 "$answer"
  call WriteI2cData "$address" $speed 0x10 0x99
  check "$what: then a write reaches it" 0 "$answer"
  check "$what: i2cget reads what it wrote" 0x99 "$(i2cget -y "$bus" "$address" 0x10 b 2>&1)"
}

# i2c-stub loaded again (no USB parent); i2c-tiny-usb replaced by a viperboard; the viperboard
# plugged in again. Each takes the bus number of the adapter that went.
identity_checks() {
  local old
  [ -e /sys/module/i2c_stub ] || modprobe i2c-stub chip_addr=0x50
  bus=$(bus_named "SMBus stub driver") || { fail "no i2c-stub adapter"; return 0; }
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  check "DllInit on i2c-stub (i2c-$bus)" 0 "$answer"
  old=$bus
  rmmod i2c_stub && modprobe i2c-stub chip_addr=0x50
  bus=$(bus_named "SMBus stub driver")
  after_replug "i2c-stub loaded again" "$old" 0x50
  stop_driver

  attach tiny-usb "i2c-tiny-usb" || return 0
  start_driver BRIDGE_I2C="$bus"
  call DllInit
  check "DllInit on i2c-tiny-usb (i2c-$bus)" 0 "$answer"
  old=$bus
  detach
  attach viperboard "viperboard" || { stop_driver; return 0; }
  after_replug "a viperboard in the place of i2c-tiny-usb" "$old" 0x50
  detach
  attach viperboard "viperboard" || { stop_driver; return 0; }
  after_replug "the viperboard plugged in again" "$old" 0x50
  stop_driver
  detach
}

# ResetDevice returns, and the adapter answers again, found anew under the same USB device.
usb_reset() { # KIND ADAPTER-NAME I2C-DRIVER
  if [ -n "$reset_hung" ]; then
    fail "$1: not tried, as an earlier reset still hangs in the kernel"
    return 0
  fi
  attach "$1" "$2" || return 0
  start_driver
  call DllInit
  call ReadI2cData 0x48 2 $speed
  check "read before the reset" "0 c0 c1" "$answer"
  local before
  before=$(centiseconds)
  call ResetDevice
  check "ResetDevice returns" 0 "$answer"
  if [ "$answer" = timeout ]; then
    stack_of "$driver_pid"
    reset_hung=1
  else
    info "ResetDevice took $(seconds $(($(centiseconds) - before))) s"
  fi
  call ReadI2cData 0x48 2 $speed
  check "the adapter answers after the reset" "0 c0 c1" "$answer"
  stop_driver
  [ -n "$reset_hung" ] || unplug_under_open_node "$2" "$3"
}

# What a transfer on a node opened before the unplug gets from the kernel (the teardown waits
# for that node to close, which is why the library holds none while idle).
unplug_under_open_node() { # ADAPTER-NAME I2C-DRIVER
  bus=$(bus_named "$1") || { fail "no $1 adapter after the reset"; detach; return 0; }
  rm -f /tmp/hold && mkfifo /tmp/hold
  "$errno_probe" /dev/i2c-"$bus" 0x50 wait </tmp/hold >/tmp/held.out &
  local probe=$!
  exec 5>/tmp/hold
  while ! grep -q open /tmp/held.out; do usleep 20000; done
  kill "$emulator_pid"
  sleep 1
  echo go >&5
  exec 5>&-
  wait "$probe"
  gone_within "$usb" 500 || fail "the USB device stays after the open node closed"
  sed 's/^/# emulator: /' /tmp/emulator.err
  : >/tmp/emulator.err
  echo "TABLE $2 | a node opened before the unplug: $(tail -n 1 /tmp/held.out)"
}

echo "INFO kernel $(uname -r), library $(basename "$library")"
for module in i2c-dev i2c-i801 at24 vhci-hcd i2c-tiny-usb viperboard i2c-viperboard gpio-viperboard viperboard_adc; do
  modprobe "$module" || fail "modprobe $module"
done
echo 7 >/proc/sys/kernel/printk

# Each group's time, for the log.
group_started=
begin() {
  [ -n "$group_started" ] && info "took $(seconds $(($(centiseconds) - group_started))) s"
  group=$1
  group_started=$(centiseconds)
}

if wanted i801; then
  begin i801
  bus=$(bus_named "SMBus I801") || fail "no i801 adapter"
  info "adapter i2c-$bus: $(cat /sys/bus/i2c/devices/i2c-"$bus"/name)"
  smbus_equivalents "$bus" 0x50
  register_access "$bus" 0x50
  no_acknowledge "$bus" 0x30 0x50
  i801_noack=$noack_row
  held_address "$bus" 0x51
  i801_held=$held_row
  pci=$(basename "$(readlink /sys/bus/i2c/devices/i2c-"$bus"/device)")
  teardown_while_idle "unbind of i2c-i801" "$bus" /sys/bus/pci/drivers/i801_smbus/"$pci" \
    sh -c "echo $pci >/sys/bus/pci/drivers/i801_smbus/unbind"
  echo "TABLE i2c-i801 | $i801_noack | $after_row (unbind) | $i801_held"
fi

if wanted stub; then
  begin stub
  modprobe i2c-stub chip_addr=0x50,0x52 || fail "modprobe i2c-stub"
  bus=$(bus_named "SMBus stub driver") || fail "no i2c-stub adapter"
  info "adapter i2c-$bus: $(cat /sys/bus/i2c/devices/i2c-"$bus"/name)"
  smbus_equivalents "$bus" 0x50
  register_access "$bus" 0x50
  no_acknowledge "$bus" 0x30 0x50
  stub_noack=$noack_row
  held_address "$bus" 0x52
  # A module the library's open node holds cannot be removed (rmmod answers "in use").
  teardown_while_idle "rmmod i2c-stub" "$bus" /sys/module/i2c_stub rmmod i2c_stub
  echo "TABLE i2c-stub | $stub_noack | $after_row (rmmod) | $held_row"
fi

if wanted user; then
  begin user
  [ -e /sys/module/i2c_stub ] || modprobe i2c-stub chip_addr=0x50
  bus=$(bus_named "SMBus stub driver")
  chmod 0600 /dev/i2c-"$bus"
  answers=$(printf 'DllInit\nReadI2cData 0x50 1 %s\n' $speed |
    su panel -s /bin/sh -c "BRIDGE_I2C=$bus $driver $library" 2>/dev/null | tr '\n' ' ')
  case "$answers" in
  "-8 "* | "0 -8 "*) pass "a node of mode 0600 answers -8 to uid 1000 ($answers)" ;;
  *) fail "a node of mode 0600 answers -8 to uid 1000: got '$answers'" ;;
  esac
fi

for kind in tiny viper; do
  wanted "$kind" || continue
  begin "$kind"
  case $kind in
  tiny) usb_adapter tiny-usb "i2c-tiny-usb" i2c-tiny-usb 1024 ;;
  viper) usb_adapter viperboard "viperboard" viperboard-i2c 503 ;;
  esac
done
if wanted identity; then
  begin identity
  identity_checks
fi
if wanted reset; then
  begin reset
  usb_reset tiny-usb "i2c-tiny-usb" i2c-tiny-usb
  usb_reset viperboard "viperboard" viperboard-i2c
fi
# A kernel that refuses 32-bit programs, then the set-up's qemu step on it.
if [ -n "$only" ] && wanted emulation; then
  begin emulation
  modprobe binfmt_misc || fail "modprobe binfmt_misc"
  /opt/bridge/scripts/runs-32-bit.sh
  check "the kernel refuses a 32-bit program (the probe's status)" 126 $?
  report=$(/opt/bridge/scripts/test-emulate-32-bit.sh 2>&1)
  status=$?
  echo "$report" | sed 's/^/# /'
  check "the set-up's emulation step, its test" "0 emulation test: passed" \
    "$status $(echo "$report" | tail -n 1)"
  /opt/bridge/scripts/runs-32-bit.sh
  check "the kernel still refuses once the test has removed its registration" 126 $?
  info "$(/usr/bin/qemu-i386 --version | head -n 1)"
fi
begin end
echo "INFO checks ended at $(cut -d' ' -f1 /proc/uptime) s after boot"
