// The layer routines over the null bridge: what checking, converting and formatting cost.
#include "DeviceAccess.h"
#include "NullBridge.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs a benchmark's name with a call that fills the routine's two output texts; SimpleSetter
// runs one entry per benchmark.
struct Setter {
  const char *name;
  std::function<void(QString &code, QString &status)> call;
};

// The setters of one to three values; a "$" marks the hexadecimal notation. The texts are
// literals, so that the loop measures the routine and not the making of its inputs.
const Setter Setters[] = {
    {"Set_VID_PID", [](QString &c, QString &s) { Set_VID_PID(u"04D8"_s, u"00DD"_s, c, s); }},
    {"Set_Power_Source", [](QString &c, QString &s) { Set_Power_Source(u"1"_s, c, s); }},
    {"Set_Current_Requirement",
     [](QString &c, QString &s) { Set_Current_Requirement(u"$64"_s, c, s); }},
    {"Set_Int_Pin_Mode", [](QString &c, QString &s) { Set_Int_Pin_Mode(u"1"_s, u"3"_s, c, s); }},
    {"Set_Clock_Pin_Config",
     [](QString &c, QString &s) { Set_Clock_Pin_Config(u"1"_s, u"4"_s, u"2"_s, c, s); }},
    {"Set_DAC_Value", [](QString &c, QString &s) { Set_DAC_Value(u"1"_s, u"$1F"_s, c, s); }},
    {"Set_In_Pin_Val_LED_I2C",
     [](QString &c, QString &s) { Set_In_Pin_Val_LED_I2C(u"1"_s, c, s); }},
    {"Set_GP_Pin_Dir",
     [](QString &c, QString &s) { Set_GP_Pin_Dir(u"1"_s, u"2"_s, u"0"_s, c, s); }},
    {"Write_GPIO_PinValue",
     [](QString &c, QString &s) { Write_GPIO_PinValue(u"3"_s, u"1"_s, c, s); }},
};

void SimpleSetter(benchmark::State &state, const Setter &setter)
{
  // Installed in each benchmark, so whichever benchmark ran before, every bridge function answers
  // 0 and only the layer's own work is timed.
  NullBridge::Install();
  // Made once outside the loop, so each call overwrites the same texts and their construction is
  // not timed.
  QString code, status;
  for (auto _ : state) {
    setter.call(code, status);
    // Keeps the compiler from treating the call's result as dead and dropping the work.
    benchmark::DoNotOptimize(code);
  }
}

void SetGpPinConfig(benchmark::State &state)
{
  NullBridge::Install();
  // One text per pin, with "$2" and "$1" among the decimals, so that one call takes both the
  // decimal and the hexadecimal path.
  const PinTexts designations = {u"0"_s, u"1"_s, u"$2"_s, u"3"_s};
  const PinTexts directions = {u"0"_s, u"1"_s, u"0"_s, u"$1"_s};
  const PinTexts values = {u"1"_s, u"0"_s, u"1"_s, u"0"_s};
  QString code, status;
  for (auto _ : state) {
    Set_GP_Pin_Config(u"1"_s, designations, directions, values, code, status);
    benchmark::DoNotOptimize(code);
  }
}

void GetGpPinConfig(benchmark::State &state)
{
  NullBridge::Install();
  PinTexts designations, directions, values;
  QString code, status;
  for (auto _ : state) {
    Get_GP_Pin_Config(u"1"_s, designations, directions, values, code, status);
    benchmark::DoNotOptimize(values);
  }
}

// 1024 entries, decimal and hexadecimal by turns.
void WriteI2cData(benchmark::State &state)
{
  NullBridge::Install();
  // Static, so the array of texts is not on the stack; each run of the benchmark refills it with
  // the same texts.
  static I2C_Data_Texts data;
  // For example, i = 4 gives "4", and i = 301 gives 301 & 0xFF = 45, written "$2d".
  for (int i = 0; i < I2C_Transfer_Limit; ++i)
    data[i] = i % 2 ? QStringLiteral("$%1").arg(i & 0xFF, 0, 16) : QString::number(i & 0xFF);
  QString code, status;
  for (auto _ : state) {
    Write_I2C_Data(u"$50"_s, data, u"1024"_s, u"100000"_s, code, status);
    benchmark::DoNotOptimize(code);
  }
}

void ReadI2cData(benchmark::State &state)
{
  NullBridge::Install();
  static I2C_Data_Texts data;
  QString code, status;
  for (auto _ : state) {
    Read_I2C_Data(u"$50"_s, u"1024"_s, u"100000"_s, data, code, status);
    benchmark::DoNotOptimize(data);
  }
}

// The setters from their table, registered before main as BENCHMARK registers the others.
const bool SettersRegistered = [] {
  for (const Setter &setter : Setters)
    benchmark::RegisterBenchmark(setter.name, SimpleSetter, setter);
  // The lambda runs while this constant is initialised, before main; the value itself only lets
  // the call sit at namespace scope.
  return true;
}();

// Name replaces the function's name with the layer routine's; "/1024" in the I2C names is the
// entry count.
BENCHMARK(SetGpPinConfig)->Name("Set_GP_Pin_Config");
BENCHMARK(GetGpPinConfig)->Name("Get_GP_Pin_Config");
BENCHMARK(WriteI2cData)->Name("Write_I2C_Data/1024");
BENCHMARK(ReadI2cData)->Name("Read_I2C_Data/1024");

} // namespace
