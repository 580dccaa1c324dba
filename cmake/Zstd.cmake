# zstd, the payload's stronger compression. The host build links Debian's libzstd-dev; the cross
# build compiles Debian's source package (fetched and checked by scripts/install-deps.sh into
# build/third_party, or TAV_THIRD_PARTY) and links it statically.
#   tav_zstd_decoder: what the installer needs, decoding only
#   tav_zstd_encoder: the compressor and the dictionary builder, for the packer (needs the decoder)
include_guard(GLOBAL)

if(NOT WIN32)
  find_path(TAV_ZSTD_INCLUDE zstd.h REQUIRED)
  find_library(TAV_ZSTD_LIBRARY zstd REQUIRED)
  add_library(tav_zstd_decoder INTERFACE)
  target_include_directories(tav_zstd_decoder INTERFACE ${TAV_ZSTD_INCLUDE})
  target_link_libraries(tav_zstd_decoder INTERFACE ${TAV_ZSTD_LIBRARY})
  add_library(tav_zstd_encoder INTERFACE)
  target_link_libraries(tav_zstd_encoder INTERFACE tav_zstd_decoder)
  return()
endif()

include(${CMAKE_SOURCE_DIR}/cmake/ThirdParty.cmake)
tav_third_party_source(TAV_ZSTD_SOURCE libzstd lib/zstd.h)

set(lib ${TAV_ZSTD_SOURCE}/lib)
file(GLOB zstd_common ${lib}/common/*.c)
file(GLOB zstd_decompress ${lib}/decompress/*.c)
file(GLOB zstd_compress ${lib}/compress/*.c ${lib}/dictBuilder/*.c)
add_library(tav_zstd_decoder STATIC ${zstd_common} ${zstd_decompress})
add_library(tav_zstd_encoder STATIC ${zstd_compress})
foreach(t tav_zstd_decoder tav_zstd_encoder)
  target_include_directories(${t} SYSTEM PUBLIC ${lib} ${lib}/common)
  # Not our code: no warnings of ours apply. No legacy formats, no tracing hooks, no assembly
  # (MinGW has none). One Huffman and one sequence decoder instead of two each: 44 KB less in the
  # stub for the same speed under Wine (measured: the Wine payload decoded on one core).
  target_compile_options(${t} PRIVATE -w)
  target_compile_definitions(${t} PRIVATE ZSTD_LEGACY_SUPPORT=0 ZSTD_TRACE=0 ZSTD_DISABLE_ASM ZSTD_STRIP_ERROR_STRINGS HUF_FORCE_DECOMPRESS_X1 ZSTD_FORCE_DECOMPRESS_SEQUENCES_SHORT
                                          XXH_NAMESPACE=ZSTD_)
endforeach()
# The default payload is LZMA2: the installer decodes zstd for its uninstaller and for packages
# that ask for zstd, so the decoder is built for size (20 KB less; zstd decodes some 17 % slower).
target_compile_options(tav_zstd_decoder PRIVATE -Os)
target_compile_definitions(tav_zstd_decoder PRIVATE ZSTD_NO_INLINE)
target_compile_options(tav_zstd_encoder PRIVATE -O2)
target_link_libraries(tav_zstd_encoder PUBLIC tav_zstd_decoder)
