// The functions a bridge library may offer beyond the 53, made from one list like them. The
// panel looks each up after binding, under the same plain and decorated names as the 53, and
// behaves the same without it: a missing one is never an error. The panel shows what a
// library reports without knowing which library it is; what a library knows about its
// platform (its configuration file, groups, advice) it says in its own report.
#pragma once

#include "BridgeCodes.h"
#include "BridgeFunctions.h"

#include <cstdint>

// X(name, parameter list, argument list), each row with its contract.
#define BRIDGE_OPTIONAL_FUNCTIONS(X)                                                               \
  /* The report of the last DllInit and the last save: lines of tab-separated fields, the */       \
  /* first field a kind below. Fills at most size-1 bytes and a zero; answers the length of */     \
  /* the whole report (a null text or a size of 0 asks for the length alone). */                   \
  X(BridgeReport, (char *text, int32_t size), (text, size))                                        \
  /* Chooses the adapter for this run, as a report's choice line names it (key and value): */      \
  /* every later DllInit of this run starts on it, over the library's own settings; a null */      \
  /* key drops the choice. 0 taken, ErrInvalidParameter refused. */                                \
  X(BridgeChooseAdapter, (const char *key, const char *value), (key, value))                       \
  /* Stores that choice so that later starts make it too; 0 saved, else the library's code. */     \
  /* Its words on where it was saved, or why not, are in the report's save line. */                \
  X(BridgeSaveChoice, (const char *key, const char *value), (key, value))                          \
  /* One transfer to address: the first writeCount bytes of writeData (1..I2cTransferMax), */      \
  /* a repeated start, then readCount bytes into readData (1..I2cTransferMax). Ranges and */       \
  /* codes as WriteI2cData and ReadI2cData. ErrNotSupported, with nothing sent, when the */        \
  /* adapter cannot make this transfer: the caller may then write and read apart. */               \
  X(BridgeWriteRead,                                                                               \
    (uint8_t address, uint8_t * writeData, int32_t writeCount, uint8_t * readData,                 \
     int32_t readCount, int32_t speed),                                                            \
    (address, writeData, writeCount, readData, readCount, speed))

namespace bridge {

// The kinds of the report's lines, the first field of each; a reader skips kinds it does not
// know and lines with fewer fields than the kind has.
namespace report {
inline constexpr const char *Result = "result";   // CODE: what DllInit answered
inline constexpr const char *Reason = "reason";   // TEXT: why it failed, one sentence
inline constexpr const char *Adapter = "adapter"; // ID NAME USBID SERIAL: one reachable adapter
inline constexpr const char *Choice = "choice";   // ID KEY VALUE: what chooses that adapter
inline constexpr const char *Chosen = "chosen";   // ID: the adapter in use
inline constexpr const char *Key = "key";         // NAME VALUE SOURCE: a setting in effect
inline constexpr const char *Config = "config";   // PATH WHY: the configuration file, or why none
inline constexpr const char *Denied = "denied";   // PATH GROUP MODE: a node the user may not open
inline constexpr const char *Part = "part";       // NAME CODE TEXT: a part beside the bus (pins)
inline constexpr const char *Explain = "explain"; // TEXT: a paragraph for the user, in order
inline constexpr const char *Note = "note";       // TEXT: one of the library's messages
// CODE WORDS [ADVICE]: the last save's answer, where it was saved or why not, and a sentence on
// what else decides the choice at later starts.
inline constexpr const char *Save = "save";
} // namespace report

} // namespace bridge
