/*
 * Decodes, preprocesses and splits a source during construction, storing both texts as members
 * because the lines are views into them.
 */
#include "toolchain/front/source.h"

#include "toolchain/front/preprocess.h"
#include "toolchain/front/source_text.h"

namespace owlet::front {

Source::Source(std::string_view bytes, size_t mostMethodLines) {
  const std::string_view text = Preprocess(SourceText(bytes, decoded_), preprocessed_, errors_);
  lines_ = ReadSourceLines(text, errors_, mostMethodLines);
}

}  // namespace owlet::front
