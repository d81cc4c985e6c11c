# The host's system libraries. SDL2, the image libraries and FreeType are private to the host:
# nothing above it sees their headers, so the rest of the program cannot come to depend on them.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(host PRIVATE PkgConfig::SDL2 PkgConfig::FREETYPE PNG::PNG ZLIB::ZLIB JPEG::JPEG GIF::GIF
                                   PkgConfig::STB)
# Ogg Vorbis decoding of the audio clips, private to the host as well.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(host PRIVATE PkgConfig::VORBISFILE)
# Web requests (libcurl), private to the host.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(host PRIVATE PkgConfig::LIBCURL)
# Ciphers and digests (OpenSSL), private to the host.
find_package(OpenSSL REQUIRED)
target_link_libraries(host PRIVATE OpenSSL::Crypto)
