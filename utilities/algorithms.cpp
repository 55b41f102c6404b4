#include "utilities/algorithms.h"

#include <string>
#include <utility>

#include "utilities/exceptions.h"

namespace halvex {

IStdIteratorPtr FindIf(IStdIteratorPtr first, const IStdIteratorPtr& last, IUnaryFunction& pred) {
    while (!first->IsEqual(last)) {
        if (pred.Execute(first->GetValue())) return first;
        first = first->Next();
    }
    return last;
}

std::shared_ptr<IUnaryFunction> ForEach(IStdIteratorPtr first, const IStdIteratorPtr& last,
                                        std::shared_ptr<IUnaryFunction> fn) {
    for (; !first->IsEqual(last); first = first->Next()) fn->Execute(first->GetValue());
    return fn;
}

IStdIteratorPtr CopyItems(IStdIteratorPtr first, const IStdIteratorPtr& last, IStdIteratorPtr out) {
    for (; !first->IsEqual(last); first = first->Next()) {
        out->SetValue(first->GetValue());
        out = out->Next();
    }
    return first;
}

IStdIteratorPtr RemoveIf(IStdIteratorPtr first, const IStdIteratorPtr& last, IUnaryFunction& pred) {
    IStdIteratorPtr dest = FindIf(std::move(first), last, pred);
    if (dest->IsEqual(last)) return dest;
    IStdIteratorPtr src = dest->Next();
    while (!src->IsEqual(last)) {
        while (!src->IsEqual(last) && pred.Execute(src->GetValue())) src = src->Next();
        if (src->IsEqual(last)) break;
        dest->SetValue(src->GetValue());
        dest = dest->Next();
        src = src->Next();
    }
    return dest;
}

IStdIteratorPtr Unique(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& pred) {
    if (first->IsEqual(last)) return first;
    IStdIteratorPtr dest = first;
    auto kept = dest->GetValue();
    for (IStdIteratorPtr src = first->Next(); !src->IsEqual(last); src = src->Next()) {
        auto item = src->GetValue();
        if (pred.Compare(kept, item)) continue;
        dest = dest->Next();
        dest->SetValue(item);
        kept = std::move(item);
    }
    return dest->Next();
}

IStdIteratorPtr MaxElement(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& compare) {
    IStdIteratorPtr best = first;
    if (first->IsEqual(last)) return best;
    auto bestItem = best->GetValue();
    for (IStdIteratorPtr it = first->Next(); !it->IsEqual(last); it = it->Next()) {
        auto item = it->GetValue();
        if (compare.Compare(bestItem, item)) {
            best = it;
            bestItem = std::move(item);
        }
    }
    return best;
}

void Sort(IStdIteratorPtr first, const IStdIteratorPtr& last, IBinaryPredicate& compare) {
    if (first->IsEqual(last)) return;
    TInterfaceList items;
    for (IStdIteratorPtr it = first; !it->IsEqual(last); it = it->Next()) items.push_back(it->GetValue());
    QuickSort(items, 0, static_cast<int>(items.size()) - 1, compare);
    IStdIteratorPtr out = std::move(first);
    for (auto& item : items) {
        out->SetValue(item);
        out = out->Next();
    }
}

namespace {

void QuickSortRange(TInterfaceList& list, int l, int r, IBinaryPredicate& compare) {
    // Compare made strict: for a strict ordering this answers exactly what
    // compare answers, and for one that is true on equal items it stops the
    // scans at equal items instead of letting them run on.
    const auto before = [&compare](const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) {
        return compare.Compare(a, b) && !compare.Compare(b, a);
    };
    int i;
    do {
        i = l;
        int j = r;
        const std::shared_ptr<IInterface> pivot = list[static_cast<std::size_t>((l + r) >> 1)];
        do {
            // The bounds keep even an inconsistent compare inside l..r.
            while (i < r && before(list[static_cast<std::size_t>(i)], pivot)) ++i;
            while (j > l && before(pivot, list[static_cast<std::size_t>(j)])) --j;
            if (i <= j) {
                std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) QuickSortRange(list, l, j, compare);
        l = i;
    } while (i < r);
}

}  // namespace

void QuickSort(TInterfaceList& list, int l, int r, IBinaryPredicate& compare) {
    if (l >= r) return;
    const int count = static_cast<int>(list.size());
    if (l < 0 || l >= count) throw EListError("List index out of bounds (" + std::to_string(l) + ")");
    if (r >= count) throw EListError("List index out of bounds (" + std::to_string(r) + ")");
    QuickSortRange(list, l, r, compare);
}

}  // namespace halvex
