#include "client/protocol/records/marc_interfaces.h"

#include "utilities/observer.h"

namespace halvex {

namespace {

constexpr std::size_t kLeaderLength = 24;

// An object that is a subject through a TSubject of its own.
class TSubjectPart : public ISubject {
public:
    explicit TSubjectPart(IInterface* source) : subject_(source) {}
    void Attach(const std::shared_ptr<IObserver>& observer) override { subject_.Attach(observer); }
    void Detach(const std::shared_ptr<IObserver>& observer) override { subject_.Detach(observer); }
    void Notify() override { subject_.Notify(); }

private:
    TSubject subject_;
};

class TSubfield : public ISubfield, public TSubjectPart {
public:
    TSubfield(char code, std::string data)
        : TSubjectPart(static_cast<ISubfield*>(this)), code_(code), data_(std::move(data)) {}

    char GetCode() const override { return code_; }
    void SetCode(char code) override {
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

class TControlField : public IControlField, public TSubjectPart {
public:
    TControlField(std::int32_t tag, std::string data)
        : TSubjectPart(static_cast<IControlField*>(this)), tag_(tag), data_(std::move(data)) {}

    void SetTag(std::int32_t tag) override {
        if (tag == tag_) return;
        tag_ = tag;
        Notify();
    }
    void SetData(const std::string& data) override {
        if (data == data_) return;
        data_ = data;
        Notify();
    }
    std::int32_t GetTag() const override { return tag_; }
    std::string GetData() const override { return data_; }

private:
    std::int32_t tag_;
    std::string data_;
};

class TDataField : public IDataField,
                   public IObserver,
                   public TSubjectPart,
                   public std::enable_shared_from_this<TDataField> {
public:
    explicit TDataField(std::int32_t tag)
        : TSubjectPart(static_cast<IDataField*>(this)),
          tag_(tag),
          subfields_(TStdTypedListFactory::CreateList<ISubfield>()),
          observer_(std::make_shared<TNonCyclicObserver>(this)) {
        Supports<ISubject>(subfields_)->Attach(observer_);
    }
    ~TDataField() override { Supports<ISubject>(subfields_)->Detach(observer_); }

    char GetIndicator1() const override { return indicator1_; }
    char GetIndicator2() const override { return indicator2_; }
    void SetIndicator1(char value) override { SetByte(indicator1_, value); }
    void SetIndicator2(char value) override { SetByte(indicator2_, value); }
    void SetTag(std::int32_t tag) override {
        if (tag == tag_) return;
        tag_ = tag;
        Notify();
    }
    IListPtr GetSubfields() override { return subfields_; }
    std::int32_t GetTag() const override { return tag_; }
    long GetRefCount() const override { return weak_from_this().use_count(); }

    void Update(IInterface* /*source*/) override { Notify(); }

private:
    void SetByte(char& field, char value) {
        if (field == value) return;
        field = value;
        Notify();
    }

    char indicator1_ = 0;
    char indicator2_ = 0;
    std::int32_t tag_;
    IListPtr subfields_;
    std::shared_ptr<IObserver> observer_;
};

class TMARCRecord : public IMARCRecord,
                    public IObserver,
                    public TSubjectPart,
                    public std::enable_shared_from_this<TMARCRecord> {
public:
    TMARCRecord()
        : TSubjectPart(static_cast<IMARCRecord*>(this)),
          leader_(kLeaderLength, ' '),
          controlFields_(TStdTypedListFactory::CreateList<IControlField>()),
          dataFields_(TStdTypedListFactory::CreateList<IDataField>()),
          observer_(std::make_shared<TNonCyclicObserver>(this)) {
        Supports<ISubject>(controlFields_)->Attach(observer_);
        Supports<ISubject>(dataFields_)->Attach(observer_);
    }
    ~TMARCRecord() override {
        Supports<ISubject>(controlFields_)->Detach(observer_);
        Supports<ISubject>(dataFields_)->Detach(observer_);
    }

    IListPtr GetControlFields() override { return controlFields_; }
    IListPtr GetDataFields() override { return dataFields_; }
    std::string GetLeader() const override { return leader_; }
    void SetLeader(const std::string& text) override {
        std::string leader = text.substr(0, kLeaderLength);
        leader.resize(kLeaderLength, ' ');
        if (leader == leader_) return;
        leader_ = std::move(leader);
        Notify();
    }
    long GetRefCount() const override { return weak_from_this().use_count(); }

    void Update(IInterface* /*source*/) override { Notify(); }

private:
    std::string leader_;
    IListPtr controlFields_;
    IListPtr dataFields_;
    std::shared_ptr<IObserver> observer_;
};

}  // namespace

std::shared_ptr<IMARCRecord> TMARCRecordFactory::CreateRecord() { return std::make_shared<TMARCRecord>(); }

std::shared_ptr<IControlField> TMARCRecordFactory::CreateControlField(std::int32_t tag, const std::string& data) {
    return std::make_shared<TControlField>(tag, data);
}

std::shared_ptr<IDataField> TMARCRecordFactory::CreateDataField(std::int32_t tag) {
    return std::make_shared<TDataField>(tag);
}

std::shared_ptr<ISubfield> TMARCRecordFactory::CreateSubfield(char code, const std::string& data) {
    return std::make_shared<TSubfield>(code, data);
}

}  // namespace halvex
