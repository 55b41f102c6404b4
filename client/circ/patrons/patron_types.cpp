/*
 * Turns the rows of general parameter 13 into patron type objects. GetManager takes the table from
 * a connection once and gives it to the manager, which owns it, so later searches run on that same
 * table. A search scans the rows from the top and builds a fresh object for a hit through
 * TPatronTypeFactory::Create. Such an object holds its own copies, so its setters change neither
 * the table nor an object returned earlier.
 */
#include "client/circ/patrons/patron_types.h"

#include "client/circ/patrons/patron_builders.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"

namespace halvex::patrons {

namespace {

class TPatronType : public IPatronType {
public:
    std::string GetCode() const override { return code_; }
    std::string GetName() const override { return name_; }
    int GetInstitution() const override { return institution_; }
    bool GetFlag1() const override { return flags_[0]; }
    bool GetFlag2() const override { return flags_[1]; }
    bool GetFlag3() const override { return flags_[2]; }
    bool GetFlag4() const override { return flags_[3]; }
    bool GetFlag5() const override { return flags_[4]; }
    int GetAlertDays() const override { return alertDays_; }
    void SetCode(const std::string& code) override { code_ = code; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetInstitution(int institution) override { institution_ = institution; }
    void SetFlag1(bool value) override { flags_[0] = value; }

    std::string code_, name_;
    int institution_ = 0;
    // Zero-based: flags_[0] is flag 1 and flags_[4] is flag 5.
    bool flags_[5] = {};
    int alertDays_ = 0;
};

class TPatronTypeManager : public IPatronTypeManager {
public:
    explicit TPatronTypeManager(std::unique_ptr<TConfigurationParameter> types) : types_(std::move(types)) {}

    IPatronTypePtr FindByCode(const std::string& code) override
    {
        for (int row = 0, count = parameter_reads::RowCount(types_.get()); row < count; ++row) {
            // The scan stops at the first match, so of two rows with the same code the later one
            // is not reached.
            if (types_->GetValue({row, 0}).AsString() == code) return TypeOfRow(row);
        }
        return nullptr;
    }

    IListPtr ListForInstitution(int institution) override
    {
        IListPtr list = TStdTypedListFactory::CreateList<IPatronType>();
        for (int row = 0, count = parameter_reads::RowCount(types_.get()); row < count; ++row) {
            const TParameterValue value = types_->GetValue({row, 3});
            // The type check matters for institution 0: a text cell in column 3 would become 0 in
            // TypeOfRow, but here it matches no institution.
            if (!value.IsInteger() || value.GetInteger() != institution) continue;
            list->Append(TypeOfRow(row));
        }
        return list;
    }

private:
    // Cells of another type read as empty: 0, false or "".
    IPatronTypePtr TypeOfRow(int row) const
    {
        auto text = [&](int column) { return types_->GetValue({row, column}).AsString(); };
        auto integer = [&](int column) {
            return parameter_reads::IntegerOr(types_->GetValue({row, column}), 0);
        };
        // Create takes the flags from 5 down to 1, so the columns run from 8 down to 4. A row with
        // 1 in column 4 and 0 in columns 5 to 8 has flag 1 set and the others clear. The arguments
        // are plain bools, so a swapped pair would still compile.
        return TPatronTypeFactory::Create(text(0), text(1), integer(9), integer(8) != 0, integer(7) != 0,
                                          integer(6) != 0, integer(5) != 0, integer(4) != 0, integer(3));
    }

    // Null when there is no source. The searches dereference it only inside loops bounded by
    // RowCount.
    std::unique_ptr<TConfigurationParameter> types_;
};

}  // namespace

IPatronTypePtr TPatronTypeFactory::Create(const std::string& code, const std::string& name, int alertDays,
                                          bool flag5, bool flag4, bool flag3, bool flag2, bool flag1,
                                          int institution)
{
    auto type = std::make_shared<TPatronType>();
    type->code_ = code;
    type->name_ = name;
    type->alertDays_ = alertDays;
    type->flags_[0] = flag1;
    type->flags_[1] = flag2;
    type->flags_[2] = flag3;
    type->flags_[3] = flag4;
    type->flags_[4] = flag5;
    type->institution_ = institution;
    return type;
}

IPatronTypeManagerPtr TPatronTypeManagerFactory::GetManager(IParameterSource* connection)
{
    IParameterSource* source = patron_record::ConnectionOr(connection);
    return std::make_shared<TPatronTypeManager>(source ? source->GetConfigurationParameter(pkGeneral, 13)
                                                       : nullptr);
}

}  // namespace halvex::patrons
