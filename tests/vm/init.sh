#!/bin/busybox sh
# The virtual machine's first process: mounts what the checks need, runs them with their
# results on the second serial port, then ends the machine.
/bin/busybox --install -s /bin
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
chmod 1777 /tmp
echo 7 >/proc/sys/kernel/printk

results=/dev/ttyS1
stty -F "$results" raw -echo 2>/dev/null
sh /opt/bridge/checks.sh >"$results" 2>&1
echo DONE >"$results"
sync
# An immediate restart, which QEMU's -no-reboot turns into its end: a process stuck in the
# kernel (state D) cannot hold it up, as it can an orderly power-off.
echo b >/proc/sysrq-trigger
