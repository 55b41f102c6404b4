/*
 * Implements the record model: records hold control and data fields, data fields hold subfields,
 * and change notices travel through observers from subfield to field to record. Records and data
 * fields start compact, driven through the store interfaces, and switch once, for good, to
 * observable lists when a caller asks for them. The switch keeps the content and the record's
 * place among each field's observers. Field text can stay in the shared record text until it is
 * changed. A quiet load holds back a record's notices while its fields are added.
 */
#include "client/protocol/records/marc_interfaces.h"

#include <array>
#include <utility>
#include <vector>

#include "utilities/block_pool.h"
#include "utilities/observer.h"

namespace halvex {

namespace {

constexpr std::size_t kLeaderLength = 24;

// The observers of one model object, with TSubject's semantics (in attach
// order; a round notifies those attached when it starts, each kept alive for
// its call). Most objects have one or two observers, so those live inline
// and a round copies them without a heap allocation.
class TModelSubject {
public:
    explicit TModelSubject(IInterface* source) : source_(source) {}

    int Count() const { return static_cast<int>(heap_ ? more_.size() : inlineCount_); }

    // At the end, or at the slot set by AttachNextAt.
    void Attach(const std::shared_ptr<IObserver>& observer) {
        // A slot set by AttachNextAt serves one Attach only and is then forgotten; a slot at or
        // past the end means append. With observers [a, b] and slot 0, attaching c gives [c, a,
        // b].
        int slot = Count();
        if (nextSlot_ >= 0 && nextSlot_ < slot) slot = nextSlot_;
        nextSlot_ = -1;
        Insert(slot, observer);
    }
    void Detach(const std::shared_ptr<IObserver>& observer) {
        const int index = IndexOf(observer.get());
        if (index >= 0) Erase(index);
    }
    int IndexOf(const IObserver* observer) const {
        for (int i = 0; i < Count(); ++i)
            if (At(i).get() == observer) return i;
        return -1;
    }
    // The next Attach goes to this slot (where an observer it stands in for was).
    void AttachNextAt(int slot) { nextSlot_ = slot; }
    bool HasOnly(const IObserver* observer) const { return Count() == 1 && At(0).get() == observer; }

    // Most changes (a file being read) have nobody to tell: that test inline.
    void Notify() {
        if (Count() != 0) NotifyObservers();
    }

private:
    [[gnu::noinline]] void NotifyObservers() {
        const int n = Count();
        if (n == 1) {
            const std::shared_ptr<IObserver> observer = At(0);
            if (observer) observer->Update(source_);
            return;
        }
        if (n <= 4) {
            // The round is copied before the first call, so an Update may attach or detach: a
            // newcomer waits for the next round, and one detached midway is still called.
            std::array<std::shared_ptr<IObserver>, 4> round;
            for (int i = 0; i < n; ++i) round[static_cast<std::size_t>(i)] = At(i);
            for (int i = 0; i < n; ++i)
                if (const auto& observer = round[static_cast<std::size_t>(i)]) observer->Update(source_);
            return;
        }
        // More than four observers cannot be inline, where only two fit, so more_ holds them all.
        const auto round = more_;
        for (const auto& observer : round)
            if (observer) observer->Update(source_);
    }

    const std::shared_ptr<IObserver>& At(int i) const {
        return heap_ ? more_[static_cast<std::size_t>(i)] : inline_[static_cast<std::size_t>(i)];
    }
    void Insert(int slot, const std::shared_ptr<IObserver>& observer) {
        if (!heap_ && inlineCount_ < inline_.size()) {
            for (std::size_t i = inlineCount_; i > static_cast<std::size_t>(slot); --i)
                inline_[i] = std::move(inline_[i - 1]);
            inline_[static_cast<std::size_t>(slot)] = observer;
            ++inlineCount_;
            return;
        }
        if (!heap_) {
            // The third observer moves everything to the vector: the two inline ones go first, in
            // order, and then the new one enters at its slot. heap_ is not reset afterwards, so
            // the subject stays on the vector even when it shrinks again.
            more_.reserve(inline_.size() * 2);
            for (std::size_t i = 0; i < inlineCount_; ++i) more_.push_back(std::move(inline_[i]));
            inlineCount_ = 0;
            heap_ = true;
        }
        more_.insert(more_.begin() + slot, observer);
    }
    void Erase(int index) {
        if (heap_) {
            more_.erase(more_.begin() + index);
            return;
        }
        for (std::size_t i = static_cast<std::size_t>(index); i + 1 < inlineCount_; ++i)
            inline_[i] = std::move(inline_[i + 1]);
        inline_[--inlineCount_].reset();
    }

    IInterface* source_;
    std::array<std::shared_ptr<IObserver>, 2> inline_;
    std::size_t inlineCount_ = 0;
    bool heap_ = false;
    int nextSlot_ = -1;
    std::vector<std::shared_ptr<IObserver>> more_;
};

// An object that is a subject through a subject of its own.
class TSubjectPart : public ISubject {
public:
    explicit TSubjectPart(IInterface* source) : subject_(source) {}
    void Attach(const std::shared_ptr<IObserver>& observer) override { subject_.Attach(observer); }
    void Detach(const std::shared_ptr<IObserver>& observer) override { subject_.Detach(observer); }
    void Notify() override { subject_.Notify(); }

protected:
    TModelSubject subject_;
};

class TSubfield final : public ISubfield, public TSubjectPart {
public:
    TSubfield(char code, std::string data)
        : TSubjectPart(static_cast<ISubfield*>(this)), code_(code), data_(std::move(data)) {}

    char GetCode() const override { return code_; }
    void SetCode(char code) override {
        // Setting an equal value tells nobody; the setters of fields and records follow the same
        // rule.
        if (code == code_) return;
        code_ = code;
        Notify();
    }
    void SetData(const std::string& data) override {
        if (data == data_) return;
        data_ = data;
        Notify();
    }
    std::string GetData() const override { return data_; }

private:
    char code_;
    std::string data_;
};

}  // namespace

// What a record needs of the fields it holds while its lists are compact.
class TMARCFieldNode {
public:
    virtual bool IsDataFieldNode() const = 0;
    virtual std::shared_ptr<IInterface> GetNodeItem() = 0;
    virtual TModelSubject& GetNodeSubject() = 0;

protected:
    // Neither virtual nor public: a node is not deleted through this type, its owner is the
    // shared_ptr behind GetNodeItem.
    ~TMARCFieldNode() = default;
};

namespace {

class TControlField final : public IControlField,
                      public TSubjectPart,
                      public TMARCFieldNode,
                      public std::enable_shared_from_this<TControlField> {
public:
    TControlField(std::int32_t tag, std::string data)
        : TSubjectPart(static_cast<IControlField*>(this)), tag_(tag), data_(std::move(data)) {}

    void SetTag(std::int32_t tag) override {
        if (tag == tag_) return;
        tag_ = tag;
        Notify();
    }
    void SetData(const std::string& data) override {
        // While the data is shared, data_ is empty, so the comparison must use the view. A real
        // change drops the hold on the record text and goes over to data_.
        if (shared_) {
            if (data == shared_view_) return;
            shared_.reset();
        } else if (data == data_) {
            return;
        }
        data_ = data;
        Notify();
    }
    std::int32_t GetTag() const override { return tag_; }
    std::string GetData() const override { return shared_ ? std::string(shared_view_) : data_; }

    // SetData with length bytes of text at offset, read from there (not
    // copied) until the data is set again.
    void AssignSharedData(const std::shared_ptr<const std::string>& text, std::size_t offset, std::size_t length) {
        // An offset past the end of text throws std::out_of_range; a length that runs past it is
        // cut to what is there.
        const std::string_view data = std::string_view(*text).substr(offset, length);
        if (data == (shared_ ? shared_view_ : std::string_view(data_))) return;
        data_.clear();
        // Holding the string keeps the view valid, and keeps the whole record text in memory as
        // long as one field still reads from it.
        shared_ = text;
        shared_view_ = data;
        Notify();
    }

    bool IsDataFieldNode() const override { return false; }
    std::shared_ptr<IInterface> GetNodeItem() override { return shared_from_this(); }
    TModelSubject& GetNodeSubject() override { return subject_; }

private:
    std::int32_t tag_;
    std::string data_;
    std::shared_ptr<const std::string> shared_;  // the record text the reader read the data from
    std::string_view shared_view_;                // the data's range of it
};

// A compact subfield: its code and a byte range of the field's text.
struct TCompactSubfield {
    char Code;
    // Counted from the start of Text(), which in a shared field is the field's range and not the
    // record text.
    std::uint32_t Offset;
    std::uint32_t Length;
};

// The compact subfields of a field: most fields have a few, which live in
// the field object itself.
class TCompactSubfields {
public:
    static constexpr std::size_t kInline = 6;

    std::size_t size() const { return heap_ ? more_.size() : count_; }
    bool empty() const { return size() == 0; }
    TCompactSubfield& operator[](std::size_t i) { return heap_ ? more_[i] : inline_[i]; }
    const TCompactSubfield& operator[](std::size_t i) const { return heap_ ? more_[i] : inline_[i]; }
    // Goes back to the inline array but keeps the vector's capacity for the next fill; release
    // gives that up as well.
    void clear() {
        count_ = 0;
        more_.clear();
        heap_ = false;
    }
    void reserve(std::size_t n) {
        // Room for up to six needs nothing; reserve(8) moves to the vector at once, so that the
        // appends that follow do not reallocate.
        if (n > kInline) MoveToHeap(n);
    }
    void insert(std::size_t index, const TCompactSubfield& s) {
        if (!heap_ && count_ < kInline) {
            for (std::size_t i = count_; i > index; --i) inline_[i] = inline_[i - 1];
            inline_[index] = s;
            ++count_;
            return;
        }
        // The seventh subfield leaves the inline array, with room for twelve; on a list already in
        // the vector this call does nothing.
        MoveToHeap(kInline * 2);
        more_.insert(more_.begin() + static_cast<std::ptrdiff_t>(index), s);
    }
    void push_back(const TCompactSubfield& s) { insert(size(), s); }
    void erase(std::size_t index) {
        if (heap_) {
            more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        for (std::size_t i = index; i + 1 < count_; ++i) inline_[i] = inline_[i + 1];
        --count_;
    }
    void release() {
        clear();
        more_.shrink_to_fit();
    }

private:
    void MoveToHeap(std::size_t capacity) {
        if (heap_) return;
        more_.reserve(capacity);
        more_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
        count_ = 0;
        heap_ = true;
    }

    std::array<TCompactSubfield, kInline> inline_;
    std::size_t count_ = 0;
    bool heap_ = false;
    std::vector<TCompactSubfield> more_;
};

class TDataField final : public IDataField,
                   public IObserver,
                   public TSubjectPart,
                   public TMARCFieldNode,
                   public IMARCSubfieldStore,
                   public std::enable_shared_from_this<TDataField> {
public:
    explicit TDataField(std::int32_t tag) : TSubjectPart(static_cast<IDataField*>(this)), tag_(tag) {}
    ~TDataField() override {
        // A caller may keep the list longer than the field, and observer_ was built from a bare
        // pointer to the field, so it has to come off the list here.
        if (subfields_) Supports<ISubject>(subfields_)->Detach(observer_);
    }

    char GetIndicator1() const override { return indicator1_; }
    char GetIndicator2() const override { return indicator2_; }
    void SetIndicator1(char value) override { SetByte(indicator1_, value); }
    void SetIndicator2(char value) override { SetByte(indicator2_, value); }
    void SetTag(std::int32_t tag) override {
        if (tag == tag_) return;
        tag_ = tag;
        Notify();
    }
    IListPtr GetSubfields() override {
        if (!subfields_) MakeList();
        return subfields_;
    }
    std::int32_t GetTag() const override { return tag_; }
    long GetRefCount() const override { return weak_from_this().use_count(); }

    void Update(IInterface* /*source*/) override { Notify(); }

    bool IsDataFieldNode() const override { return true; }
    std::shared_ptr<IInterface> GetNodeItem() override { return shared_from_this(); }
    TModelSubject& GetNodeSubject() override { return subject_; }

    // IMARCSubfieldStore
    bool IsListed() const override { return subfields_ != nullptr; }
    // The store calls from here on work on the compact spans and never look at subfields_, so they
    // are meant for a field whose IsListed is false. MakeList empties the spans, so Count gives 0
    // right after the switch. Indexes are not checked.
    int Count() const override { return static_cast<int>(compact_.size()); }
    char CodeAt(int index) const override { return compact_[static_cast<std::size_t>(index)].Code; }
    std::string_view DataAt(int index) const override {
        const TCompactSubfield& s = compact_[static_cast<std::size_t>(index)];
        return std::string_view(Text()).substr(s.Offset, s.Length);
    }
    void SetCodeAt(int index, char code) override {
        char& stored = compact_[static_cast<std::size_t>(index)].Code;
        if (stored == code) return;
        stored = code;
        Notify();
    }
    void SetDataAt(int index, std::string_view data) override {
        if (DataAt(index) == data) return;
        // Store runs before the span is touched because it may compact the text and rewrite each
        // offset. Its result carries code 0, so only offset and length are taken and the code
        // stays.
        const TCompactSubfield span = Store(data);
        compact_[static_cast<std::size_t>(index)].Offset = span.Offset;
        compact_[static_cast<std::size_t>(index)].Length = span.Length;
        Notify();
    }
    void InsertAt(int index, char code, std::string_view data) override {
        TCompactSubfield span = Store(data);
        span.Code = code;
        compact_.insert(static_cast<std::size_t>(index), span);
        Notify();
    }
    void EraseAt(int index) override {
        // Only the span goes; its bytes stay in the text until Store compacts it.
        compact_.erase(static_cast<std::size_t>(index));
        Notify();
    }
    // Clear and the two Assign calls notify nobody; after an assignment observers first hear of
    // the new content from AppendSpan.
    void Clear() override {
        compact_.clear();
        text_.clear();
        shared_.reset();
    }
    // The text may still contain codes and delimiters, as AppendSpan marks what is data. With
    // "$aTitle$cName", AppendSpan('a', 2, 5) yields "Title" and AppendSpan('c', 9, 4) yields
    // "Name". expectedCount only reserves room.
    void AssignText(std::string text, int expectedCount) override {
        compact_.clear();
        if (expectedCount > 0) compact_.reserve(static_cast<std::size_t>(expectedCount));
        shared_.reset();
        text_ = std::move(text);
    }
    // text must not be null. Spans count from offset: with offset 100, AppendSpan('a', 2, 5) reads
    // bytes 102 to 106 of the record text.
    void AssignSharedText(std::shared_ptr<const std::string> text, std::size_t offset, std::size_t length,
                          int expectedCount) override {
        compact_.clear();
        if (expectedCount > 0) compact_.reserve(static_cast<std::size_t>(expectedCount));
        text_.clear();
        shared_ = std::move(text);
        shared_view_ = std::string_view(*shared_).substr(offset, length);
    }
    void AppendSpan(char code, std::size_t offset, std::size_t length) override {
        compact_.push_back(
            TCompactSubfield{code, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
        Notify();
    }

private:
    void SetByte(char& field, char value) {
        if (field == value) return;
        field = value;
        Notify();
    }

    // The subfields' backing: the shared record text, or the field's own.
    std::string_view Text() const { return shared_ ? shared_view_ : std::string_view(text_); }

    // Data goes to the end of the text; text no longer used is dropped when
    // it outweighs what is used. A field still reading the shared text
    // takes a copy of its range first (same offsets).
    TCompactSubfield Store(std::string_view data) {
        if (shared_) {
            // The copy must come first, since resetting shared_ may free the bytes that data
            // points to. The range is then copied from its start, which leaves the offsets of the
            // present spans valid.
            const std::string copy(data);  // may be a range of the shared text
            text_.assign(shared_view_);
            shared_.reset();
            return Store(copy);
        }
        if (!data.empty() && data.data() >= text_.data() && data.data() < text_.data() + text_.size()) {
            // Compacting would pull the bytes away from under data; the copy lies outside text_,
            // so the second call goes past this test.
            const std::string copy(data);  // a range of the text itself
            return Store(copy);
        }
        // At 5000 bytes with 1000 in use, 5000 > 4000, so the text shrinks to 1000 and the new
        // data starts at offset 1000; with 1500 in use it stays. Up to 4096 bytes, unused text
        // simply remains.
        if (text_.size() > 4096 && text_.size() > 4 * LiveLength()) Compact();
        const std::size_t offset = text_.size();
        text_.append(data);
        return TCompactSubfield{0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(data.size())};
    }
    std::size_t LiveLength() const {
        std::size_t length = 0;
        for (std::size_t i = 0; i < compact_.size(); ++i) length += compact_[i].Length;
        return length;
    }
    // Rebuilds the text from the spans in subfield order; offsets change, lengths and codes do
    // not. It reads text_ directly, so the field must not be on shared text.
    void Compact() {
        std::string text;
        text.reserve(LiveLength());
        for (std::size_t i = 0; i < compact_.size(); ++i) {
            TCompactSubfield& s = compact_[i];
            const std::size_t offset = text.size();
            text.append(text_, s.Offset, s.Length);
            s.Offset = static_cast<std::uint32_t>(offset);
        }
        text_ = std::move(text);
    }

    // The list takes over the content; it has no observers while it is
    // filled, so making it notifies nobody.
    void MakeList() {
        subfields_ = TStdTypedListFactory::CreateList<ISubfield>();
        // The loop reads through compact_ and the text, so both are released only after it.
        for (int i = 0; i < Count(); ++i)
            subfields_->Append(TMARCRecordFactory::CreateSubfield(CodeAt(i), std::string(DataAt(i))));
        compact_.release();
        text_.clear();
        text_.shrink_to_fit();
        shared_.reset();
        observer_ = std::make_shared<TNonCyclicObserver>(this);
        Supports<ISubject>(subfields_)->Attach(observer_);
    }

    char indicator1_ = 0;
    char indicator2_ = 0;
    std::int32_t tag_;
    TCompactSubfields compact_;
    std::string text_;
    std::shared_ptr<const std::string> shared_;  // the record text the reader read the field from
    std::string_view shared_view_;                // the field's range of it
    IListPtr subfields_;
    std::shared_ptr<IObserver> observer_;
};

// A field of a compact list, with the node that stands for it.
struct TListedField {
    std::shared_ptr<IInterface> Item;
    TMARCFieldNode* Node;
};

// Fields in list order. Tags leave a record mostly from the front (a record
// frees its tags in order), so the front is kept as an index.
class TCompactFieldList {
public:
    void Add(std::shared_ptr<IInterface> item, TMARCFieldNode* node) {
        fields_.push_back(TListedField{std::move(item), node});
    }
    bool Remove(const TMARCFieldNode* node) {
        for (std::size_t i = front_; i < fields_.size(); ++i) {
            if (fields_[i].Node != node) continue;
            if (i == front_) {
                // Taking the first field empties its slot and moves front_ on instead of shifting
                // the rest, so ten fields freed in order cost ten single steps. Emptying the slot
                // also drops the list's hold on the field.
                fields_[i] = TListedField{};
                ++front_;
                // Once everything has left, the vector starts over at 0, so emptied slots do not
                // pile up.
                if (front_ == fields_.size()) {
                    fields_.clear();
                    front_ = 0;
                }
            } else {
                fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }
    template <class F>
    void ForEach(F f) const {
        for (std::size_t i = front_; i < fields_.size(); ++i) f(fields_[i]);
    }
    void Clear() {
        fields_.clear();
        front_ = 0;
    }
    void Reserve(std::size_t count) { fields_.reserve(fields_.size() + count); }

private:
    std::vector<TListedField> fields_;
    std::size_t front_ = 0;
};

class TMARCRecord final : public IMARCRecord,
                    public IObserver,
                    public TSubjectPart,
                    public IMARCRecordStore,
                    public std::enable_shared_from_this<TMARCRecord> {
public:
    TMARCRecord()
        : TSubjectPart(static_cast<IMARCRecord*>(this)),
          leader_(kLeaderLength, ' '),
          observer_(std::allocate_shared<TNonCyclicObserver>(TBlockAllocator<TNonCyclicObserver>(), this)) {}
    ~TMARCRecord() override {
        if (controlFields_) {
            Supports<ISubject>(controlFields_)->Detach(observer_);
            Supports<ISubject>(dataFields_)->Detach(observer_);
            return;
        }
        // A field only the list holds goes with it, its observers too.
        const auto detach = [this](const TListedField& f) {
            // f comes by reference and adds no owner, so a count above 1 means someone else holds
            // the field and it may outlive the record. The observer, built from a bare pointer to
            // the record, must not stay on it.
            if (f.Item.use_count() > 1) f.Node->GetNodeSubject().Detach(observer_);
        };
        controlCompact_.ForEach(detach);
        dataCompact_.ForEach(detach);
    }

    IListPtr GetControlFields() override {
        MakeLists();
        return controlFields_;
    }
    IListPtr GetDataFields() override {
        MakeLists();
        return dataFields_;
    }
    std::string GetLeader() const override { return leader_; }
    void SetLeader(const std::string& text) override {
        // The leader has exactly 24 characters: longer text is cut, and "00714" gets 19 spaces
        // behind it.
        std::string leader = text.substr(0, kLeaderLength);
        leader.resize(kLeaderLength, ' ');
        if (leader == leader_) return;
        leader_ = std::move(leader);
        Notify();
    }
    long GetRefCount() const override { return weak_from_this().use_count(); }

    void Update(IInterface* /*source*/) override { Notify(); }
    void Notify() override {
        // Notices from fields and lists arrive through Update and pass here as well, so quiet_
        // holds back both those and the record's own.
        if (!quiet_) subject_.Notify();
    }

    // IMARCRecordStore
    void AddField(TMARCFieldNode* field) override {
        if (controlFields_) {
            (field->IsDataFieldNode() ? dataFields_ : controlFields_)->Append(field->GetNodeItem());
            return;
        }
        (field->IsDataFieldNode() ? dataCompact_ : controlCompact_).Add(field->GetNodeItem(), field);
        // In a quiet load the field is only noted; EndQuietLoad or MakeLists attaches the record's
        // observer later.
        if (quiet_)
            unobserved_.push_back(field);
        else
            field->GetNodeSubject().Attach(observer_);
        Notify();
    }
    void RemoveField(TMARCFieldNode* field) override {
        // Set by BeginRelease: the record is about to go, so the work of taking fields out is
        // skipped.
        if (releasing_) return;
        if (controlFields_) {
            (field->IsDataFieldNode() ? dataFields_ : controlFields_)->Remove(field->GetNodeItem());
            return;
        }
        // A field that the record does not hold changes nothing and gives no notice. On success
        // the list's reference is gone, so the caller must hold the field for the calls below.
        if (!(field->IsDataFieldNode() ? dataCompact_ : controlCompact_).Remove(field)) return;
        // unobserved_ holds bare pointers, so a field that leaves during a quiet load must be
        // struck out, or ObserveUnobserved would attach the record to a field it no longer has.
        for (std::size_t i = unobserved_.size(); i-- > 0;) {
            if (unobserved_[i] != field) continue;
            unobserved_.erase(unobserved_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        field->GetNodeSubject().Detach(observer_);
        Notify();
    }
    void ReserveFields(int count) override {
        if (controlFields_ || count <= 0) return;
        // How the fields split between the two kinds is not known yet, so each list gets room for
        // the full count.
        controlCompact_.Reserve(static_cast<std::size_t>(count));
        dataCompact_.Reserve(static_cast<std::size_t>(count));
        if (quiet_) unobserved_.reserve(unobserved_.size() + static_cast<std::size_t>(count));
    }
    bool BeginQuietLoad(const std::shared_ptr<IObserver>& owner) override {
        // Granted only when owner is the sole observer, so no other observer can miss a change,
        // and refused once the lists are out or a load is running. A true result calls for
        // EndQuietLoad.
        if (quiet_ || controlFields_ || !subject_.HasOnly(owner.get())) return false;
        quiet_ = true;
        return true;
    }
    void EndQuietLoad() override {
        // The changes held back are not announced later. If MakeLists already ended the load, both
        // steps change nothing.
        ObserveUnobserved();
        quiet_ = false;
    }
    ISubject& GetSubject() override { return *this; }
    bool BeginRelease(long holders) override {
        // holders is the number of references the caller accounts for: with 1, a second owner
        // makes the count 2 and the release is refused. Nothing resets releasing_, so after true
        // every RemoveField is ignored.
        if (controlFields_ || quiet_ || subject_.Count() != 0 || weak_from_this().use_count() != holders) return false;
        releasing_ = true;
        return true;
    }

private:
    // The lists take over the fields, each observing its field where the
    // record did; they have no observers while they are filled.
    void MakeLists() {
        if (controlFields_) return;
        // Lists handed out end a quiet load: their observers can see it.
        ObserveUnobserved();
        quiet_ = false;
        controlFields_ = TStdTypedListFactory::CreateList<IControlField>();
        dataFields_ = TStdTypedListFactory::CreateList<IDataField>();
        // The record must already observe each field here, since MoveToList passes on the slot of
        // observer_.
        controlCompact_.ForEach([this](const TListedField& f) { MoveToList(f, controlFields_); });
        dataCompact_.ForEach([this](const TListedField& f) { MoveToList(f, dataFields_); });
        controlCompact_.Clear();
        dataCompact_.Clear();
        Supports<ISubject>(controlFields_)->Attach(observer_);
        Supports<ISubject>(dataFields_)->Attach(observer_);
    }

    // A field added in a quiet load is observed by the record first, as if
    // it had been from its addition on.
    void ObserveUnobserved() {
        for (TMARCFieldNode* field : unobserved_) {
            // Slot 0 puts the record ahead of observers that attached to the field during the
            // load.
            field->GetNodeSubject().AttachNextAt(0);
            field->GetNodeSubject().Attach(observer_);
        }
        unobserved_.clear();
    }

    // With observers [record, x], x moves to the front when the record leaves, and slot 0 lets the
    // list's observer enter before it: [list, x]. If the record stayed attached, a field change
    // would reach it twice, directly and through the list.
    void MoveToList(const TListedField& f, const IListPtr& list) {
        TModelSubject& subject = f.Node->GetNodeSubject();
        const int slot = subject.IndexOf(observer_.get());
        subject.Detach(observer_);
        subject.AttachNextAt(slot);
        list->Append(f.Item);
    }

    std::string leader_;
    TCompactFieldList controlCompact_;
    TCompactFieldList dataCompact_;
    IListPtr controlFields_;
    IListPtr dataFields_;
    std::shared_ptr<IObserver> observer_;
    bool quiet_ = false;
    bool releasing_ = false;                   // freed with its holder: fields need not leave one by one
    std::vector<TMARCFieldNode*> unobserved_;  // added in the quiet load
};

}  // namespace

std::shared_ptr<IMARCRecord> TMARCRecordFactory::CreateRecord() { return std::allocate_shared<TMARCRecord>(TBlockAllocator<TMARCRecord>()); }

std::shared_ptr<IMARCRecord> TMARCRecordFactory::CreateRecord(IMARCRecordStore*& store) {
    auto record = std::allocate_shared<TMARCRecord>(TBlockAllocator<TMARCRecord>());
    // store points into the returned record without owning it, so it is valid only while the
    // record lives.
    store = record.get();
    return record;
}

std::shared_ptr<IControlField> TMARCRecordFactory::CreateControlField(std::int32_t tag, const std::string& data) {
    return std::allocate_shared<TControlField>(TBlockAllocator<TControlField>(), tag, data);
}

std::shared_ptr<IControlField> TMARCRecordFactory::CreateControlField(std::int32_t tag, const std::string& data,
                                                                      TMARCFieldNode*& node) {
    auto field = std::allocate_shared<TControlField>(TBlockAllocator<TControlField>(), tag, data);
    node = field.get();
    return field;
}

void TMARCRecordFactory::AssignSharedControlData(TMARCFieldNode* node, const std::shared_ptr<const std::string>& text,
                                                 std::size_t offset, std::size_t length) {
    // The cast is unchecked: node must come from CreateControlField, as a data field's node would
    // be treated as the wrong type.
    static_cast<TControlField*>(node)->AssignSharedData(text, offset, length);
}

std::shared_ptr<IDataField> TMARCRecordFactory::CreateDataField(std::int32_t tag) {
    return std::allocate_shared<TDataField>(TBlockAllocator<TDataField>(), tag);
}

std::shared_ptr<IDataField> TMARCRecordFactory::CreateDataField(std::int32_t tag, TMARCFieldNode*& node,
                                                                IMARCSubfieldStore*& store) {
    auto field = std::allocate_shared<TDataField>(TBlockAllocator<TDataField>(), tag);
    // node and store are two views of the one field; neither keeps it alive.
    node = field.get();
    store = field.get();
    return field;
}

std::shared_ptr<ISubfield> TMARCRecordFactory::CreateSubfield(char code, const std::string& data) {
    return std::allocate_shared<TSubfield>(TBlockAllocator<TSubfield>(), code, data);
}

}  // namespace halvex
