# shellcheck shell=bash
# Sourced by the scripts that build as Debian builds its packages:
#   use_debian_build_flags   exports CXXFLAGS and LDFLAGS as dpkg-buildflags
#                            gives them with every hardening feature on; a
#                            build folder reads them when first configured

use_debian_build_flags() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  local cxxflags cppflags
  cxxflags=$(dpkg-buildflags --get CXXFLAGS)
  cppflags=$(dpkg-buildflags --get CPPFLAGS)
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CXXFLAGS="$cppflags $cxxflags" LDFLAGS
}
