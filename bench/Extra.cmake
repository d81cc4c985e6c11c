# Benchmark-only dependencies: pixman is the reference the rasteriser's frame is measured
# against, linked into that one program and nothing else.
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
if(PIXMAN_FOUND AND TARGET bench_RasterBench)
  target_link_libraries(bench_RasterBench PRIVATE PkgConfig::PIXMAN)
  target_compile_definitions(bench_RasterBench PRIVATE ARCADE_HAVE_PIXMAN=1)
endif()
# The boot benchmark loads the content pack the build makes.
if(TARGET bench_BootBench AND TARGET arcade_assets)
  target_compile_definitions(bench_BootBench PRIVATE ARCADE_ASSETS_DIR="${CMAKE_BINARY_DIR}/apps/arcade/assets")
  add_dependencies(bench_BootBench arcade_assets)
endif()
# The game-save benchmark runs a store on the same content pack.
if(TARGET bench_GameSaveBench AND TARGET arcade_assets)
  target_compile_definitions(bench_GameSaveBench PRIVATE ARCADE_ASSETS_DIR="${CMAKE_BINARY_DIR}/apps/arcade/assets")
  add_dependencies(bench_GameSaveBench arcade_assets)
endif()
# The store frame draws the content pack's store.
if(TARGET bench_StoreFrameBench AND TARGET arcade_assets)
  target_compile_definitions(bench_StoreFrameBench PRIVATE ARCADE_ASSETS_DIR="${CMAKE_BINARY_DIR}/apps/arcade/assets")
  add_dependencies(bench_StoreFrameBench arcade_assets)
endif()
# The match benchmark fights on the content pack's battle tables, read from their sources.
if(TARGET bench_MatchBench)
  target_compile_definitions(bench_MatchBench PRIVATE ARCADE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content/game")
endif()
# The PNG decoders measured beside the engine's on the content pack: libspng and stb_image,
# linked into that one program when installed.
if(TARGET bench_ImageDecoderBench AND TARGET arcade_assets)
  target_compile_definitions(bench_ImageDecoderBench PRIVATE ARCADE_ASSETS_DIR="${CMAKE_BINARY_DIR}/apps/arcade/assets")
  add_dependencies(bench_ImageDecoderBench arcade_assets)
  pkg_check_modules(SPNG IMPORTED_TARGET spng)
  if(SPNG_FOUND)
    target_link_libraries(bench_ImageDecoderBench PRIVATE PkgConfig::SPNG)
    target_compile_definitions(bench_ImageDecoderBench PRIVATE ARCADE_HAVE_SPNG=1)
  endif()
  pkg_check_modules(STB IMPORTED_TARGET stb)
  if(STB_FOUND)
    target_link_libraries(bench_ImageDecoderBench PRIVATE PkgConfig::STB)
    target_compile_definitions(bench_ImageDecoderBench PRIVATE ARCADE_HAVE_STB=1)
  endif()
endif()
