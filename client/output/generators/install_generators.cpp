/*
 * Fills the registry that turns a generator's name into a generator object. Each row pairs a
 * string with a callable that returns a new generator in a shared pointer. A small template covers
 * the generators built without arguments, and the one that needs an argument registers a callable
 * of its own. The rows do not exist until the install function has run, so it has to come before
 * code that asks for one of these names.
 */
#include "client/output/generators/install_generators.h"

#include "client/opac/opac_module.h"
#include "client/output/export/browse_generator.h"
#include "client/output/export/generator_registry.h"
#include "client/output/generators/circ_requests_generator.h"
#include "client/output/generators/item_generator.h"
#include "client/output/generators/tree_generators.h"
#include "client/output/generators/view_generators.h"
// Circulation output.
#include "client/output/generators/agency_generators.h"
#include "client/output/generators/circ_history_generators.h"
#include "client/output/generators/loans_generators.h"
#include "client/output/generators/patron_generators.h"
#include "client/output/export/marc_generators.h"
// Letters to vendors.
#include "client/output/letters/claim_letters.h"
#include "client/output/letters/invoice_letters.h"
#include "client/output/letters/order_letters.h"
#include "client/output/letters/voucher_letters.h"

namespace halvex {
namespace {

// The name is a separate argument because nothing ties it to T: the string and the template
// argument must be kept in step by hand. A mismatch still compiles and files the wrong generator
// under that name.
template <class T>
void Row(const char* name)
{
    // The lambda constructs a T each time it is called, so two calls never share one generator,
    // nor the data set and formatter set on it.
    TPSEGeneratorFactory::RegisterGenerator(name, [] { return std::make_shared<T>(); });
}

}  // namespace

// A new generator needs its header included above and a row here.
void InstallOutputGenerators()
{
    Row<TBriefBibliographicGenerator>("TBriefBibliographicGenerator");
    Row<TBriefHoldingsGenerator>("TBriefHoldingsGenerator");
    Row<TBriefItemGenerator>("TBriefItemGenerator");
    // Row calls make_shared without arguments, so it cannot build this one, whose constructor is
    // handed the GetOPACMessage lookup.
    TPSEGeneratorFactory::RegisterGenerator("TBrowseGenerator",
                                            [] { return std::make_shared<TBrowseGenerator>(GetOPACMessage); });
    Row<TCardGenerator>("TCardGenerator");
    Row<TCircRequestsGenerator>("TCircRequestsGenerator");
    Row<TMARC2709Generator>("TMARC2709Generator");
    Row<TMARCTextGenerator>("TMARCTextGenerator");
    Row<TTextGenerator>("TTextGenerator");
    // The holdings record, the linked titles' tree and the thank-you letters.
    Row<THoldingsItemGenerator>("THoldingsItemGenerator");
    Row<THoldingsFullGenerator>("THoldingsFullGenerator");
    Row<TBibTreeGenerator>("TBibTreeGenerator");
    Row<TBibTreeViewGenerator>("TBibTreeViewGenerator");
    Row<TBibTreeMARCGenerator>("TBibTreeMARCGenerator");
    Row<TThankYouGenerator>("TThankYouGenerator");
    Row<TItemDataGenerator>("TItemDataGenerator");
    // Circulation output.
    Row<TPatronActivityTabDetailGenerator>("TPatronActivityTabDetailGenerator");
    Row<TPatronActivityCompleteDetailGenerator>("TPatronActivityCompleteDetailGenerator");
    Row<TPatronAccountTabDetailGenerator>("TPatronAccountTabDetailGenerator");
    Row<TPatronAccountCompleteDetailGenerator>("TPatronAccountCompleteDetailGenerator");
    Row<TPatronCardGenerator>("TPatronCardGenerator");
    Row<TCircAgencyRequestGenerator>("TCircAgencyRequestGenerator");
    Row<TCircARPullListGenerator>("TCircARPullListGenerator");
    Row<TLoansGenerator>("TLoansGenerator");
    Row<TLoansCustomGenerator>("TLoansCustomGenerator");
    Row<TCircTransLogGenerator>("TCircTransLogGenerator");
    Row<TCircAuditGenerator>("TCircAuditGenerator");
    Row<TAcqzOrderGenerator>("TAcqzOrderGenerator");
    Row<TAcqzInvoiceGenerator>("TAcqzInvoiceGenerator");
    Row<TAcqzClaimGenerator>("TAcqzClaimGenerator");
    Row<TSerialClaimGenerator>("TSerialClaimGenerator");
    Row<TAcqzVoucherGenerator>("TAcqzVoucherGenerator");
    Row<TAcqzQelVoucherGenerator>("TAcqzQelVoucherGenerator");
    Row<TQelBindingSlipGenerator>("TQelBindingSlipGenerator");
}

}  // namespace halvex
