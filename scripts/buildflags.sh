# Sourced by run.sh and test.sh: Debian's hardening flags for the build that
# is run, tested and packaged, so that both configure the build folder alike.
hardening() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
DZZ_CXXFLAGS="$(hardening CPPFLAGS) $(hardening CXXFLAGS)"
DZZ_LDFLAGS=$(hardening LDFLAGS)
