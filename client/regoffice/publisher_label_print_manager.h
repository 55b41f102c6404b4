#pragma once
// Address labels for a list of publishers: a text file of authority record
// numbers, one a line, each publisher's authority fetched from the server
// and its label appended through the label window, while "Label Printing
// Progress" counts the labels against the lines. A number the server does
// not know makes no label; Cancel passes over the lines not yet started.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TTitlesSearchManager;

class IPublisherAddressLabelPrintManager : public virtual IInterface {
public:
    virtual void PrintLabels(const std::string& fileName) = 0;
};

class TPublisherAddressLabelPrintManager : public IPublisherAddressLabelPrintManager {
public:
    // The records are fetched and the labels made on connection.
    explicit TPublisherAddressLabelPrintManager(TConnection* connection);
    ~TPublisherAddressLabelPrintManager() override;

    void PrintLabels(const std::string& fileName) override;
    // The authority of the record number (Use 12102, one record); nullptr
    // when none is found. The record lives until the next fetch.
    TMARCRec* FetchPublisher(const std::string& recordNumber);

private:
    TConnection* connection_;
    std::shared_ptr<TTitlesSearchManager> search_;
};

// The cataloguing module's "Create Publisher Address Labels" runs the
// manager on the current connection (nothing on Remove).
void InstallPublisherAddressLabels();
void RemovePublisherAddressLabels();

}  // namespace halvex
