# The Debian package is built from debian/ (scripts/package.sh runs
# dpkg-buildpackage), not by CPack, so nothing here describes a Linux package.
# Included at the end of the top-level CMakeLists.txt, once every install()
# rule exists: the place for a CPack description of a Windows package.
