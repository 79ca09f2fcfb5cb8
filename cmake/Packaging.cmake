# The Debian package is built from debian/ (scripts/package.sh runs
# dpkg-buildpackage), not by CPack: CPack describes no Linux package here.
# Included at the end of the top-level CMakeLists.txt, once every install()
# rule exists, so a Windows package can be described here.
