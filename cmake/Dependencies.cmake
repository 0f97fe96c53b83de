# Everything here is a Debian package listed in scripts/packages.txt.

find_package(PkgConfig REQUIRED)
find_package(benchmark REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)

pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(ImGui REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(OpenAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(Svg REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
pkg_check_modules(Text REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)

add_library(Navigation INTERFACE)
target_link_libraries(Navigation INTERFACE Recast Detour)
