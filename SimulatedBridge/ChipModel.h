// The virtual chip: all of its state in one object. Plain C++: no Qt, no globals, no files.
#pragma once

#include "BridgeFunctions.h"
#include "SimCodes.h"
#include "TemperatureSensor.h"

#include <array>
#include <cstdint>

namespace sim {

class ChipModel {
public:
  ChipModel();

  // One method per bridge function, generated from the list with its name and parameters, so
  // that the exports cannot drift from it. Each answers at once: Ok, an error code, or the
  // value read.
  // Buffers belong to the caller; a null buffer is ErrInvalidParameter.
#define SIM_CHIP_METHOD(name, params, args) int32_t name params;
  BRIDGE_FUNCTIONS(SIM_CHIP_METHOD)
#undef SIM_CHIP_METHOD

  // BridgeWriteRead of BridgeOptional.h: the write and the read with no stop between, which the
  // model's slaves take as a write followed by a read. Both halves are checked first.
  int32_t BridgeWriteRead(uint8_t address, uint8_t *writeData, int32_t writeCount,
                          uint8_t *readData, int32_t readCount, int32_t speed);

private:
  // The settings that a selector chooses.
  struct Bank {
    int32_t interruptMode = DefaultInterruptMode;
    int32_t clockDivider = DefaultClockDivider;
    int32_t dutyCycle = DefaultDutyCycle;
    std::array<uint8_t, PinCount> designations = DefaultDesignations;
    std::array<uint8_t, PinCount> directions = DefaultDirections;
    std::array<uint8_t, PinCount> values = DefaultValues;
    int32_t dacReference = DefaultReference;
    int32_t dacValue = DefaultDacValue;
    int32_t adcReference = DefaultReference;
  };

  // Settings without a selector. They are part of the stored settings, so a reset keeps them.
  struct Stored {
    int32_t vid = DefaultVid;
    int32_t pid = DefaultPid;
    int32_t powerSource = DefaultPowerSource;
    int32_t remoteWakeup = DefaultRemoteWakeup;
    int32_t current = DefaultCurrentMilliamps;
    int32_t serialEnumeration = DefaultSerialEnumeration;
    int32_t ledUartTx = DefaultLedUartTx;
    int32_t ledUartRx = DefaultLedUartRx;
    int32_t ledI2c = DefaultLedI2c;
    int32_t sspnd = DefaultSspnd;
    int32_t usbcfg = DefaultUsbcfg;
  };

  // The setting once the library was started, else ErrNotInitialised.
  int32_t ValueIfStarted(int32_t setting) const;
  int32_t Store(int32_t &setting, int32_t value, int32_t low, int32_t high);
  int32_t CheckSelector(int32_t selector) const;
  int32_t ReadString(uint8_t *buffer, const char *text, int length) const;
  int32_t ReadVersion(char16_t *buffer, const std::array<char16_t, VersionUnits> &version) const;
  int32_t CheckTransfer(uint8_t address, const uint8_t *data, int32_t count, int32_t speed) const;

  bool initialised_ = false;
  Stored stored_;
  std::array<Bank, 2> banks_; // indexed by selector: StoredBank, CurrentBank
  std::array<uint8_t, MemorySize> memory_;
  int memoryPointer_ = 0;
  TemperatureSensor sensor_;
};

} // namespace sim
