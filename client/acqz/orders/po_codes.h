#pragma once
// The two fixed code lists of ordering, built into the client: what the
// server does on its own after an order is saved (auto-process codes, which
// the header window's chooser lists) and the processing treatment of an
// ordered item (line treatments, chosen per line, per receipt and per
// purchase request). Names are the acquisitions module's messages, looked up
// once when the manager is made; a chooser's position is the code as long as
// the list is whole. Auto-process codes 3 and 4 exist only in the customer
// database mode (read when the manager is made).

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}

// --- auto-process codes ---

class IPOAutoProcess : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetCode() const = 0;
};
using IPOAutoProcessPtr = std::shared_ptr<IPOAutoProcess>;

class TPOAutoProcess : public IPOAutoProcess {
public:
    TPOAutoProcess(std::string name, int32_t code) : name_(std::move(name)), code_(code) {}
    std::string GetName() const override { return name_; }
    int32_t GetCode() const override { return code_; }

private:
    std::string name_;
    int32_t code_;
};

// Exact text equality.
class TPOAutoProcessMatch : public IUnaryFunction {
public:
    explicit TPOAutoProcessMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

class TPOAutoProcessCodeMatch : public IUnaryFunction {
public:
    explicit TPOAutoProcessCodeMatch(int32_t code) : code_(code) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t code_;
};

class IPOAutoProcessManager : public virtual IInterface {
public:
    virtual void CreateEntry(const std::string& name, int32_t code, IPOAutoProcessPtr& entry) = 0;
    // Clears the strings; every name in code order, without objects.
    virtual void ListNames(ui::TStrings& strings) = 0;
    // The code of the first entry named exactly so; -1 when none.
    virtual int32_t FindCode(const std::string& name) = 0;
    // Empty when none.
    virtual std::string FindName(int32_t code) = 0;
};
using IPOAutoProcessManagerPtr = std::shared_ptr<IPOAutoProcessManager>;

class TPOAutoProcessManager : public IPOAutoProcessManager {
public:
    TPOAutoProcessManager();
    void CreateEntry(const std::string& name, int32_t code, IPOAutoProcessPtr& entry) override;
    void ListNames(ui::TStrings& strings) override;
    int32_t FindCode(const std::string& name) override;
    std::string FindName(int32_t code) override;

private:
    IListPtr entries_;
};

// --- line treatments ---

class IPOLineTreatment : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetCode() const = 0;
};
using IPOLineTreatmentPtr = std::shared_ptr<IPOLineTreatment>;

class TPOLineTreatment : public IPOLineTreatment {
public:
    TPOLineTreatment(std::string name, int32_t code) : name_(std::move(name)), code_(code) {}
    std::string GetName() const override { return name_; }
    int32_t GetCode() const override { return code_; }

private:
    std::string name_;
    int32_t code_;
};

class TPOLineTreatmentMatch : public IUnaryFunction {
public:
    explicit TPOLineTreatmentMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

class TPOLineTreatmentCodeMatch : public IUnaryFunction {
public:
    explicit TPOLineTreatmentCodeMatch(int32_t code) : code_(code) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t code_;
};

// Treatment 6 is "none"; its name is one blank.
constexpr int32_t kPOLineTreatmentNone = 6;

class IPOLineTreatmentManager : public virtual IInterface {
public:
    virtual void CreateEntry(const std::string& name, int32_t code, IPOLineTreatmentPtr& entry) = 0;
    virtual void ListNames(ui::TStrings& strings) = 0;
    virtual int32_t FindCode(const std::string& name) = 0;
    virtual std::string FindName(int32_t code) = 0;
};
using IPOLineTreatmentManagerPtr = std::shared_ptr<IPOLineTreatmentManager>;

class TPOLineTreatmentManager : public IPOLineTreatmentManager {
public:
    TPOLineTreatmentManager();
    void CreateEntry(const std::string& name, int32_t code, IPOLineTreatmentPtr& entry) override;
    void ListNames(ui::TStrings& strings) override;
    int32_t FindCode(const std::string& name) override;
    std::string FindName(int32_t code) override;

private:
    IListPtr entries_;
};

}  // namespace halvex
