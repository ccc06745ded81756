#!/bin/sh
# placeholder
for m in i2c-dev i2c-i801 i2c-stub at24; do modprobe $m && echo "PASS load $m" || echo "FAIL load $m"; done
i2cdetect -l
i2cdetect -y 0
echo "INFO uptime $(cut -d' ' -f1 /proc/uptime)"
