# Sourced by the checks that install the module for real, and by the check
# that interrupts them: what of zylutil the machine has installed, looked at
# one way by all of them.
# zyl_package_installed: the zylutil Debian package is installed.
zyl_package_installed() {
  dpkg-query -W -f='${Status}' zylutil 2>/dev/null | grep -q 'install ok installed'
}
# zyl_loader_knows_it: the system loader's cache lists the module, by either
# spelling.
zyl_loader_knows_it() {
  ldconfig -p | grep -q -i 'libzylutil\.so '
}
# zyl_usr_local_listing: every entry under /usr/local, with its type and
# mode, sorted, to compare before and after.
zyl_usr_local_listing() {
  find /usr/local -printf '%y %m %p\n' | sort
}
