// JPEG decoding with libjpeg through the virtual file system.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "core/io/file.h"
#include "core/gfx/imagedecoder.h"
#include "core/base/log.h"

namespace {

const int kJpegInputBufferSize = 4096;
const long kJpegMaxMemory = 16L * 1024 * 1024;

// The data source over a virtual file.
struct TJpegSource
{
  // Must stay the first member: the library holds a pointer to it, and the callbacks cast that
  // back to TJpegSource.
  jpeg_source_mgr pub;
  TFile* file;
  JOCTET buffer[kJpegInputBufferSize];
  // True until the first successful fill; tells an empty file from one cut short.
  boolean startOfFile;
};

// The library's own error exit ends the process; ours jumps back to the decode.
struct TJpegError
{
  // First for the same reason: cinfo->err is cast back to TJpegError.
  jpeg_error_mgr pub;
  const char* name;
  jmp_buf jump;
};

// One decode's state, kept out of the setjmp frame's own variables.
struct TJpegLoad
{
  jpeg_decompress_struct cinfo;
  TJpegError error;
  TFile* file;
  unsigned char* pixels;
  int width, height, side;
  int maxSide;
};

void init_source_tfile(j_decompress_ptr cinfo)
{
  reinterpret_cast<TJpegSource*>(cinfo->src)->startOfFile = TRUE;
}

// Called by the library whenever its buffer runs dry. Returning TRUE means data is ready; FALSE
// would suspend the decode.
boolean fill_input_buffer_tfile(j_decompress_ptr cinfo)
{
  TJpegSource* src = reinterpret_cast<TJpegSource*>(cinfo->src);
  int got = hb_read(src->file, src->buffer, kJpegInputBufferSize);
  if (got <= 0)
  {
    // Does not return: the error exit jumps back to JpegLoad.
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // A fake end of image lets a file cut short decode what it has.
    src->buffer[0] = JOCTET(0xFF);
    src->buffer[1] = JOCTET(JPEG_EOI);
    got = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = size_t(got);
  src->startOfFile = FALSE;
  return TRUE;
}

// Skips by using up whole buffers. With a full buffer of 4096 and a count of 10000, two refills
// leave 1808 to step over in the third. Past the end of the file each refill supplies the two fake
// bytes, so the loop still ends.
void skip_input_data_tfile(j_decompress_ptr cinfo, long count)
{
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > long(src->bytes_in_buffer))
  {
    count -= long(src->bytes_in_buffer);
    fill_input_buffer_tfile(cinfo);
  }
  src->next_input_byte += size_t(count);
  src->bytes_in_buffer -= size_t(count);
}

// Nothing to release here, as EzJpegLoadImage closes the file.
void term_source_tfile(j_decompress_ptr) {}

void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file)
{
  if (!cinfo->src)
  {
    // The permanent pool lives until jpeg_destroy_decompress, so the source is not freed
    // separately.
    cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TJpegSource)));
  }
  TJpegSource* src = reinterpret_cast<TJpegSource*>(cinfo->src);
  src->pub.init_source = init_source_tfile;
  src->pub.fill_input_buffer = fill_input_buffer_tfile;
  src->pub.skip_input_data = skip_input_data_tfile;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = term_source_tfile;
  src->file = file;
  // An empty buffer makes the library call the fill function on its first read.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
}

void JpegErrorExit(j_common_ptr cinfo)
{
  TJpegError* error = reinterpret_cast<TJpegError*>(cinfo->err);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  WriteDbg("EzJpegLoadImage: %s: %s", error->name, message);
  // The library requires that this function not return. The jump runs no destructors, so code
  // between setjmp and here must not hold objects that need them.
  longjmp(error->jump, 1);
}

// Sends the library's warnings to the log instead of stderr; decoding goes on afterwards.
void JpegOutputMessage(j_common_ptr cinfo)
{
  TJpegError* error = reinterpret_cast<TJpegError*>(cinfo->err);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  WriteDbg("EzJpegLoadImage: %s: %s", error->name, message);
}

// The decode proper; every library error leaves it through JpegErrorExit.
bool JpegDecode(TJpegLoad* l)
{
  jpeg_decompress_struct* cinfo = &l->cinfo;
  jpeg_create_decompress(cinfo);
  // Concerns the library's own working memory, not the pixel buffer allocated below.
  cinfo->mem->max_memory_to_use = kJpegMaxMemory;
  jpeg_stdio_src_tfile(cinfo, l->file);
  jpeg_read_header(cinfo, TRUE);

  // A header of a few bytes can claim any size: it is checked before anything is allocated.
  size_t bytes = 0;
  if (!ImageFitsLimit("EzJpegLoadImage", l->error.name, cinfo->image_width, cinfo->image_height,
                      l->maxSide))
    return false;
  if (!ImageBufferSide(long(cinfo->image_width), long(cinfo->image_height), &l->side, &bytes))
  {
    WriteDbg("EzJpegLoadImage: %s: an image of %ux%u cannot be decoded", l->error.name,
             cinfo->image_width, cinfo->image_height);
    return false;
  }
  l->width = int(cinfo->image_width);
  l->height = int(cinfo->image_height);
  cinfo->dct_method = JDCT_FLOAT;
#ifdef JCS_EXTENSIONS
  // The library writes B, G, R and an opaque alpha straight into the buffer.
  cinfo->out_color_space = JCS_EXT_BGRA;
#else
  // Colour space and DCT method have to be set between reading the header, which fills in
  // defaults, and starting the decompression.
  cinfo->out_color_space = JCS_RGB;
#endif
  // Stored in the load state at once, so that JpegLoad can free it if a later library call jumps
  // out.
  l->pixels = static_cast<unsigned char*>(calloc(bytes, 1));
  if (!l->pixels)
  {
    WriteDbg("EzJpegLoadImage: %s: out of memory", l->error.name);
    return false;
  }

  jpeg_start_decompress(cinfo);
  // The buffer was sized from the header, so rows of any other size must not be written into it.
  if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height)
  {
    WriteDbg("EzJpegLoadImage: %s: unexpected output size", l->error.name);
    return false;
  }
  // Rows are spaced by the square's side, not the image width: 300 pixels fill 1200 bytes of a
  // 2048-byte row at side 512.
  size_t pitch = size_t(l->side) * 4;
#ifdef JCS_EXTENSIONS
  while (cinfo->output_scanline < cinfo->output_height)
  {
    JSAMPROW row = l->pixels + size_t(cinfo->output_scanline) * pitch;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
  }
#else
  // One RGB row from the image pool, which the library releases itself.
  JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                 JPOOL_IMAGE, cinfo->output_width * 3, 1);
  while (cinfo->output_scanline < cinfo->output_height)
  {
    unsigned char* out = l->pixels + size_t(cinfo->output_scanline) * pitch;
    if (jpeg_read_scanlines(cinfo, line, 1) != 1) break;
    const JSAMPLE* in = line[0];
    for (JDIMENSION x = 0; x < cinfo->output_width; ++x, in += 3, out += 4)
    {
      // Swaps the library's R, G, B into the B, G, R, A order of the buffer.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
#endif
  jpeg_finish_decompress(cinfo);
  return true;
}

// Arms the error jump, runs the decode and cleans up on either way out. On failure l->pixels is
// null; on success the buffer passes to the caller.
bool JpegLoad(TJpegLoad* l)
{
  // Fills in the default handlers, so the two replacements must come after it. It also has to
  // precede jpeg_create_decompress, which can already report errors.
  l->cinfo.err = jpeg_std_error(&l->error.pub);
  l->error.pub.error_exit = JpegErrorExit;
  l->error.pub.output_message = JpegOutputMessage;
  // Reached a second time through JpegErrorExit. The state lives in the caller's TJpegLoad, so
  // values set during the decode are still valid here.
  if (setjmp(l->error.jump))
  {
    jpeg_destroy_decompress(&l->cinfo);
    free(l->pixels);
    l->pixels = nullptr;
    return false;
  }
  bool ok = JpegDecode(l);
  jpeg_destroy_decompress(&l->cinfo);
  if (!ok)
  {
    free(l->pixels);
    l->pixels = nullptr;
  }
  return ok;
}

}  // namespace

bool EzJpegLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                     int* side, int maxSide)
{
  *pixels = nullptr;
  TFile* file = hb_open(name ? name : "", kFileRead);
  if (!file) return false;
  // Zeroed so that pixels is null if an error strikes before the allocation, which makes the
  // cleanup's free harmless.
  TJpegLoad load = {};
  load.file = file;
  load.error.name = name ? name : "";
  load.maxSide = maxSide;
  bool ok = JpegLoad(&load);
  // Library errors land inside JpegLoad, so the file is closed after a failure too.
  hb_close(file);
  // Only *pixels has been written at this point; the size outputs keep their old values on
  // failure.
  if (!ok) return false;
  *pixels = load.pixels;
  *width = load.width;
  *height = load.height;
  *side = load.side;
  return true;
}

void EzJpegFreeImage(unsigned char* pixels)
{
  // calloc'd: a large buffer starts cleared without every page being touched, so lines
  // that a file cut short never reaches hold transparent black.
  free(pixels);
}
