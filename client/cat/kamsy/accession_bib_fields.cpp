/*
 * Wraps title texts and format codes in shared objects and appends them to two typed lists, which
 * the model's constructor creates before any append can reach them.
 */
#include "client/cat/kamsy/accession_bib_fields.h"

namespace halvex {

IAccessionBibTitlePtr TTitleFactory::CreateTitle()
{
    auto title = std::make_shared<TAccessionBibTitle>();
    title->SetText("New Title");
    return title;
}

IAccessionBibFormatPtr TFormatFactory::CreateFormat(const std::string& code)
{
    auto format = std::make_shared<TAccessionBibFormat>();
    format->SetCode(code);
    return format;
}

TAccessionBibFields::TAccessionBibFields()
    : titles_(TStdTypedListFactory::CreateList<IAccessionBibTitle>()),
      formats_(TStdTypedListFactory::CreateList<IAccessionBibFormat>())
{
}

void TAccessionBibFields::AddTitle(const std::string& text)
{
    // TTitleFactory::CreateTitle takes no text and would preset "New Title", so the title is made
    // directly.
    auto title = std::make_shared<TAccessionBibTitle>();
    title->SetText(text);
    titles_->Append(title);
}

void TAccessionBibFields::AddFormat(const std::string& code) { formats_->Append(TFormatFactory::CreateFormat(code)); }

}  // namespace halvex
