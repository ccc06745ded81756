// Every button of the panel as data: its tab, the fields it reads, the layer routine it calls
// and the fields its answer goes to. The window connects its buttons from this table, its
// handlers read their inputs and write their answers through it, and the call log, the
// recorder and the sequence runner read it. Captions and the inputs' names in a sequence are
// not kept here: they are read from the form (Unit1.ui), their one source (FormButtons.h).
#pragma once

#include <vector>

class TForm1;

struct ButtonRow {
  // The object names of the tab's page and of the button.
  const char *page, *button;
  // The fields it reads, in the order its handler takes them: line edits, or the I2C send grid
  // (its value is the byte list as a paste takes it).
  std::vector<const char *> inputs;
  // The layer routine it calls, by name.
  const char *routine;
  // Where its code and status texts go ("Response 1", "Response 2"); "" where it shows none.
  const char *code, *status;
  // The further fields its answer goes to, in the order its handler hands them over.
  std::vector<const char *> outputs;
  // The grid that shows the bytes it read; "" where it reads none.
  const char *bytes;
  void (TForm1::*handler)();
};

// Every button of the stored layout, tab by tab in the tabs' order.
const std::vector<ButtonRow> &ButtonRows();
