# The Linux library against a fake adapter (umockdev, run as the device monitor's test is);
# i2c-tools run against the same fake.
find_program(I2CDETECT i2cdetect PATHS /usr/sbin /sbin REQUIRED)
find_program(I2CTRANSFER i2ctransfer PATHS /usr/sbin /sbin REQUIRED)
find_program(I2CGET i2cget PATHS /usr/sbin /sbin REQUIRED)
find_program(I2CSET i2cset PATHS /usr/sbin /sbin REQUIRED)

add_library(linux-fake-adapter STATIC linux/LinuxFakeAdapter.cpp linux/LinuxFakeAdapter.h)
target_include_directories(linux-fake-adapter PUBLIC linux)
target_link_libraries(linux-fake-adapter PUBLIC PkgConfig::UMOCKDEV)

# One executable, named by the source each file tests; the fsync override in
# test_config_file.cpp is linked into it once.
add_executable(linux-bridge-tests
  linux/LinuxFixture.h
  linux/test_keys.cpp
  linux/test_config_file.cpp
  linux/test_devices.cpp
  linux/test_start.cpp
  linux/test_linux_i2c.cpp
  linux/test_linux_gpio.cpp
  linux/test_linux_iio.cpp
  linux/test_usb_identity.cpp
  linux/test_report.cpp
  linux/test_exports.cpp
  linux/test_fake_adapter.cpp
  linux/test_linux_register.cpp
)
# The virtual chip stands beside the library where both must refuse the same arguments.
target_link_libraries(linux-bridge-tests PRIVATE linux-bridge-core chip-model linux-fake-adapter
  GTest::gtest_main)
target_compile_definitions(linux-bridge-tests PRIVATE
  I2CDETECT="${I2CDETECT}" I2CTRANSFER="${I2CTRANSFER}" NM="${CMAKE_NM}"
  I2CGET="${I2CGET}" I2CSET="${I2CSET}"
  LINUX_LIBRARY="$<TARGET_FILE:bridge-linux>")
add_dependencies(linux-bridge-tests bridge-linux)
set_target_properties(linux-bridge-tests PROPERTIES CROSSCOMPILING_EMULATOR "${umockdev_runner}")
gtest_discover_tests(linux-bridge-tests DISCOVERY_MODE PRE_TEST)

# The panel's window on libbridge-linux.so under the fake, offscreen.
add_executable(tst_linux_panel linux/tst_linux_panel.cpp support/WindowTestSupport.h)
target_link_libraries(tst_linux_panel PRIVATE panel-window fake-bridge form-access linux-fake-adapter
  Qt6::Test)
target_compile_definitions(tst_linux_panel PRIVATE ${LIBRARY_PATHS}
  LINUX_LIBRARY="$<TARGET_FILE:bridge-linux>")
set_target_properties(tst_linux_panel PROPERTIES AUTOMOC ON)
add_dependencies(tst_linux_panel bridge-linux)
add_test(NAME tst_linux_panel COMMAND ${umockdev_runner} $<TARGET_FILE:tst_linux_panel>)
set_tests_properties(tst_linux_panel PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# "Save as default" on the file systems people run, mounted by the test as root (skipped with
# the reason where mounting is refused).
add_executable(save-key-probe linux/save_key_probe.cpp)
target_link_libraries(save-key-probe PRIVATE linux-bridge-core)
foreach(fs ext4 btrfs overlayfs tmpfs)
  add_test(NAME config_save_on_${fs} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/linux/config-filesystems.sh
    ${fs} $<TARGET_FILE:save-key-probe>)
  set_tests_properties(config_save_on_${fs} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()

# The Linux library's report read back through the layer, under the fake.
add_executable(linux-report-tests linux/test_linux_report.cpp)
target_link_libraries(linux-report-tests PRIVATE DeviceAccess linux-fake-adapter GTest::gtest_main)
target_compile_definitions(linux-report-tests PRIVATE LINUX_LIBRARY="$<TARGET_FILE:bridge-linux>")
add_dependencies(linux-report-tests bridge-linux)
set_target_properties(linux-report-tests PROPERTIES CROSSCOMPILING_EMULATOR "${umockdev_runner}")
gtest_discover_tests(linux-report-tests DISCOVERY_MODE PRE_TEST)
