# liblzma, the payload's strongest compression (raw LZMA2, with the x86 filter for programs). The
# host build links Debian's liblzma-dev; the cross build compiles Debian's xz-utils source package
# (fetched and checked by scripts/install-deps.sh into build/third_party, or TAV_THIRD_PARTY) and
# links it statically.
#   tav_lzma_decoder: what the installer needs: the raw LZMA2 decoder and the x86 filter's decoder
#   tav_lzma_encoder: the LZMA2 encoder (match finders bt4, hc4) and the x86 filter, for the packer
include_guard(GLOBAL)

if(NOT WIN32)
  find_path(TAV_LZMA_INCLUDE lzma.h REQUIRED)
  find_library(TAV_LZMA_LIBRARY lzma REQUIRED)
  add_library(tav_lzma_decoder INTERFACE)
  target_include_directories(tav_lzma_decoder INTERFACE ${TAV_LZMA_INCLUDE})
  target_link_libraries(tav_lzma_decoder INTERFACE ${TAV_LZMA_LIBRARY})
  add_library(tav_lzma_encoder INTERFACE)
  target_link_libraries(tav_lzma_encoder INTERFACE tav_lzma_decoder)
  return()
endif()

include(${CMAKE_SOURCE_DIR}/cmake/ThirdParty.cmake)
tav_third_party_source(TAV_LZMA_SOURCE xz-utils src/liblzma/api/lzma.h)

# What configure would find on 64-bit Windows with MinGW-w64; the filters and match finders are
# chosen per library below.
set(lzma_config ${CMAKE_BINARY_DIR}/third_party/lzma/config.h)
file(WRITE ${lzma_config}.new [=[
#define HAVE_STDBOOL_H 1
#define HAVE__BOOL 1
#define HAVE_STDINT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_STRING_H 1
#define HAVE_STDLIB_H 1
#define HAVE___BUILTIN_BSWAPXX 1
#define HAVE___BUILTIN_ASSUME_ALIGNED 1
#define HAVE_VISIBILITY 0
#define SIZEOF_SIZE_T 8
#define TUKLIB_FAST_UNALIGNED_ACCESS 1
#define TUKLIB_SYMBOL_PREFIX lzma_
#define ASSUME_RAM 128
]=])
file(COPY_FILE ${lzma_config}.new ${lzma_config} ONLY_IF_DIFFERENT)

set(src ${TAV_LZMA_SOURCE}/src)
set(lib ${src}/liblzma)
add_library(tav_lzma_decoder STATIC
  ${lib}/common/common.c ${lib}/common/filter_common.c ${lib}/common/filter_decoder.c
  ${lib}/lz/lz_decoder.c ${lib}/lzma/lzma_decoder.c ${lib}/lzma/lzma2_decoder.c
  ${lib}/simple/simple_coder.c ${lib}/simple/simple_decoder.c ${lib}/simple/x86.c)
# x86.c again, compiled with the encoder's half only: the two libraries share no symbol. The
# match finders hash with the CRC-32 table.
add_library(tav_lzma_encoder STATIC
  ${lib}/common/filter_encoder.c ${lib}/lz/lz_encoder.c ${lib}/lz/lz_encoder_mf.c
  ${lib}/lzma/lzma_encoder.c ${lib}/lzma/lzma_encoder_optimum_fast.c
  ${lib}/lzma/lzma_encoder_optimum_normal.c ${lib}/lzma/lzma_encoder_presets.c
  ${lib}/lzma/lzma2_encoder.c ${lib}/lzma/fastpos_table.c ${lib}/rangecoder/price_table.c
  ${lib}/simple/simple_encoder.c ${lib}/simple/x86.c ${lib}/check/crc32_table.c)
foreach(t tav_lzma_decoder tav_lzma_encoder)
  target_include_directories(${t} SYSTEM PUBLIC ${lib}/api)
  target_include_directories(${t} PRIVATE ${CMAKE_BINARY_DIR}/third_party/lzma ${src}/common ${lib}/common
                                          ${lib}/lz ${lib}/lzma ${lib}/rangecoder ${lib}/simple ${lib}/delta ${lib}/check)
  # Not our code: no warnings of ours apply. Single-threaded: each worker decodes one stream.
  target_compile_options(${t} PRIVATE -w)
  target_compile_definitions(${t} PRIVATE HAVE_CONFIG_H)
  target_compile_definitions(${t} PUBLIC LZMA_API_STATIC)
endforeach()
target_compile_definitions(tav_lzma_decoder PRIVATE HAVE_DECODERS HAVE_DECODER_LZMA2 HAVE_DECODER_X86)
target_compile_definitions(tav_lzma_encoder PRIVATE HAVE_ENCODERS HAVE_ENCODER_LZMA2 HAVE_ENCODER_X86
                                                    HAVE_MF_BT4 HAVE_MF_HC4)
target_link_libraries(tav_lzma_encoder PUBLIC tav_lzma_decoder)
# The decoder for size: under Wine it decodes the Wine payload faster so too (160 against 148 MB/s
# on one core) and adds 21 KB to the stub instead of 31 KB. The packer's encoder for speed.
target_compile_options(tav_lzma_decoder PRIVATE -Os)
target_compile_options(tav_lzma_encoder PRIVATE -O2)
