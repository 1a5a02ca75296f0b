# The version header every version resource includes (GlyphwellVersion.h, from the one version
# number of project() in CMakeLists.txt), in GW_GENERATED_DIR, which is put on the include path.
set(GW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(GW_VERSION_FOUR ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
configure_file(cmake/templates/GlyphwellVersion.h.in ${GW_GENERATED_DIR}/GlyphwellVersion.h)
include_directories(${GW_GENERATED_DIR})
