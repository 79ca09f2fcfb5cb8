// Runs the lookup on the built-in base with the input (UTF-16LE) as the query
// and checks the result against a plain recomputation.

#include "fuzzcheck.h"
#include "knowledgebase.h"
#include "pairsearch.h"

using namespace Qt::StringLiterals;

namespace {

// Every line whose head holds needle, in order; an empty needle finds nothing.
void appendHolders(const KnowledgeBase &base, const QString &needle, QList<int> &lines)
{
    if (needle.isEmpty())
        return;
    for (int i = 0; i < base.count(); ++i) {
        if (base.heads().at(i).contains(needle))
            lines.append(i);
    }
}

char16_t normalized(char16_t c)
{
    if (c == u'和' || c == u'与' || c == u' ')
        return u'+';
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString query = utf16Input(data, size);
    const KnowledgeBase &base = KnowledgeBase::builtIn();
    const SearchResult result = pairSearch(base, query);

    // Every replacement is one code unit for one, so positions line up.
    const QString needle = normalizedQuery(query);
    FUZZ_CHECK(needle.size() == query.size());
    for (qsizetype i = 0; i < query.size(); ++i)
        FUZZ_CHECK(needle.at(i).unicode() == normalized(query.at(i).unicode()));

    FUZZ_CHECK(!result.paneText.isEmpty());
    FUZZ_CHECK(result.captionChanges == needle.contains(u'+'));
    FUZZ_CHECK(result.captionChanges || result.caption.isEmpty());

    // Pass 1 looks for the query, pass 2 for the reversed pair in the caption.
    QList<int> expected;
    appendHolders(base, needle, expected);
    if (result.captionChanges)
        appendHolders(base, result.caption, expected);
    FUZZ_CHECK(result.matchedLines == expected);

    FUZZ_CHECK(result.matchedLines.isEmpty() == (result.paneText == NoResultMessage + u"\r\n"_s));
    return 0;
}
