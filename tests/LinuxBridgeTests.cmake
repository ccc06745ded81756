# The Linux library against a fake adapter: a umockdev testbed in each test's own process,
# run under umockdev-wrapper, which preloads the library that shows the testbed as /sys and
# /dev. i2c-tools run against the same fake.
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)
find_program(UMOCKDEV_WRAPPER umockdev-wrapper REQUIRED)
find_program(I2CDETECT i2cdetect PATHS /usr/sbin /sbin REQUIRED)
find_program(I2CTRANSFER i2ctransfer PATHS /usr/sbin /sbin REQUIRED)

# Under ASan the wrapper's preload comes before ASan's runtime, which ASan must be told to
# accept. (LeakSanitizer finds nothing of GLib's to report here: the testbed is freed.)
set(umockdev_runner ${UMOCKDEV_WRAPPER})
if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
  set(umockdev_runner env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
    ${UMOCKDEV_WRAPPER})
endif()

add_library(linux-fake-adapter STATIC LinuxFakeAdapter.cpp LinuxFakeAdapter.h)
target_link_libraries(linux-fake-adapter PUBLIC PkgConfig::UMOCKDEV)

add_executable(linux-bridge-tests test_linux_bridge.cpp)
target_link_libraries(linux-bridge-tests PRIVATE linux-bridge-core linux-fake-adapter
  GTest::gtest_main)
target_compile_definitions(linux-bridge-tests PRIVATE
  I2CDETECT="${I2CDETECT}" I2CTRANSFER="${I2CTRANSFER}")
set_target_properties(linux-bridge-tests PROPERTIES CROSSCOMPILING_EMULATOR "${umockdev_runner}")
gtest_discover_tests(linux-bridge-tests DISCOVERY_MODE PRE_TEST)

# The panel's window on libbridge-linux.so under the fake, offscreen.
add_executable(tst_linux_panel tst_linux_panel.cpp WindowTestSupport.h)
target_link_libraries(tst_linux_panel PRIVATE panel-window fake-bridge linux-fake-adapter Qt6::Test)
target_compile_definitions(tst_linux_panel PRIVATE LINUX_LIBRARY="$<TARGET_FILE:bridge-linux>")
set_target_properties(tst_linux_panel PROPERTIES AUTOMOC ON)
add_dependencies(tst_linux_panel bridge-linux)
add_test(NAME tst_linux_panel COMMAND ${umockdev_runner} $<TARGET_FILE:tst_linux_panel>)
set_tests_properties(tst_linux_panel PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
