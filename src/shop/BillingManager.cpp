/*
 * Keeps the shop's products, orders and grants, and saves them in two blocks. Init has to set the
 * product table before either loader runs, since they mark ownership and provision on its rows.
 * OnPurchased records a new order as both pending and unsent; UpdateApplyTask hands pending orders
 * to the grant callback, while ConnectRegistMarketPurchase posts the unsent ones. Write and Load
 * carry ownership and orders, WriteGame and LoadGame the state of one game. The mutex `lock_` is
 * not recursive, so code holding it must not call a method that takes it.
 */
#include "shop/BillingManager.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "core/Exception.h"
#include "core/Log.h"
#include "host/WebClient.h"
#include "shop/MyBilling.h"

namespace game {

using tfw::ByteArray;
using tfw::String;

namespace {

constexpr size_t kReplyMax = 4096;

class Out {
public:
    // Writes the highest byte first, so 258 becomes 0, 0, 1, 2. The shifts run on the unsigned
    // value, which lets negative numbers such as slot -1 come back unchanged through In::Int.
    void Int(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 24; s >= 0; s -= 8)
            bytes_.push_back(static_cast<uint8_t>((u >> s) & 0xFFu));
    }
    void Byte(bool v) { bytes_.push_back(v ? 1 : 0); }
    void Text(std::string_view s) {
        Int(static_cast<int32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    ByteArray Done() { return ByteArray(std::move(bytes_)); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads what Out wrote, in the same order, and throws a FormatException naming the block as soon
// as something does not fit. It keeps a reference to the bytes, so they must outlive the reader.
class In {
public:
    In(const ByteArray& b, const char* block) : b_(b), block_(block) {
        if (b.IsNull()) Bad("it is missing");
    }
    int32_t Int() {
        Need(4, "a number");
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u = (u << 8) | b_[at_++];
        return static_cast<int32_t>(u);
    }
    bool Byte() {
        Need(1, "a flag");
        const uint8_t v = b_[at_++];
        if (v > 1) Bad("a flag is " + std::to_string(v));
        return v == 1;
    }
    std::string Text() {
        const int32_t n = Int();
        if (n < 0) Bad("a text length is negative");
        Need(n, "a text");
        std::string s(b_.Data() + at_, b_.Data() + at_ + n);
        at_ += n;
        return s;
    }
    /// A count of entries of at least `least` bytes each, checked against what is left.
    int32_t Count(int32_t least) {
        // The check runs before callers size a vector by the count, so a damaged count cannot ask
        // for a huge allocation. With 20 bytes left and entries of at least 9, a count of 2 passes
        // and 3 is refused.
        const int32_t n = Int();
        if (n < 0 || (least > 0 && n > (b_.Length() - at_) / least))
            Bad("a count of " + std::to_string(n) + " is wrong");
        return n;
    }
    void End() {
        if (at_ != b_.Length()) Bad(std::to_string(b_.Length() - at_) + " bytes follow the block");
    }
    [[noreturn]] void Bad(const std::string& why) const {
        throw tfw::FormatException(String::FromUtf8(std::string("shop ") + block_ + " block: " + why));
    }

private:
    void Need(int32_t n, const char* what) {
        // Comparing with the bytes left, instead of adding `n` to the position, cannot overflow
        // for a large length.
        if (b_.Length() - at_ < n) Bad(std::string(what) + " is cut off at byte " + std::to_string(at_));
    }
    const ByteArray& b_;
    const char* block_;
    int32_t at_ = 0;
};

int32_t Number(const String& text, size_t row, const char* column) {
    const std::string s = text.IsNull() ? std::string() : text.ToUtf8();
    // Nine digits at most keep the value within int32_t, so std::stoi cannot go out of range.
    // Signs, spaces and empty cells are refused.
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw tfw::FormatException(String::FromUtf8("product row " + std::to_string(row) + ": " + column +
                                                    " \"" + s + "\" is not a number"));
    return std::stoi(s);
}

}  // namespace

BillingManager& BillingManager::Create() {
    if (!instance_) instance_ = std::make_unique<BillingManager>();
    return *instance_;
}

// The rows are built and checked in a local list, so a bad row throws before the current table is
// touched.
void BillingManager::Init(const std::vector<std::vector<String>>& table) {
    std::vector<Product> products;
    for (size_t r = 0; r < table.size(); ++r) {
        const std::vector<String>& row = table[r];
        if (row.size() < static_cast<size_t>(MyBilling::COLUMNS))
            throw tfw::FormatException(String::FromUtf8("product row " + std::to_string(r) + " has " +
                                                        std::to_string(row.size()) + " columns"));
        Product p;
        p.id = row[MyBilling::COL_PRODUCT_ID];
        p.name = row[MyBilling::COL_NAME];
        p.price = row[MyBilling::COL_PRICE];
        p.kind = Number(row[MyBilling::COL_KIND], r, "kind");
        p.amount = Number(row[MyBilling::COL_AMOUNT], r, "amount");
        if (p.id.IsNull() || p.id.Length() == 0)
            throw tfw::FormatException(String::FromUtf8("product row " + std::to_string(r) + " has no id"));
        if (p.kind != MyBilling::KIND_CONSUMABLE && p.kind != MyBilling::KIND_UNLOCK)
            throw tfw::FormatException(
                String::FromUtf8("product row " + std::to_string(r) + ": unknown kind"));
        for (const Product& q : products)
            if (q.id == p.id)
                throw tfw::FormatException(String::FromUtf8("product " + p.id.ToUtf8() + " is listed twice"));
        products.push_back(std::move(p));
    }
    std::lock_guard<std::mutex> hold(lock_);
    // What this device owns stays owned across a new table.
    for (Product& p : products)
        if (const Product* old = Find(p.id)) p.owned = old->owned;
    products_ = std::move(products);
}

// The caller must hold `lock_`. The pointer leads into `products_` and is good only until that
// vector is replaced.
const BillingManager::Product* BillingManager::Find(const String& id) const {
    for (const Product& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

const BillingManager::Purchase* BillingManager::FindOrder(const std::string& orderId) const {
    for (const Purchase& p : purchases_)
        if (p.orderId == orderId) return &p;
    return nullptr;
}

// False means the product is unknown or the order id is empty, and nothing was recorded. True
// covers a new order and a repeated one alike.
bool BillingManager::OnPurchased(const std::string& orderId, const String& productId) {
    std::lock_guard<std::mutex> hold(lock_);
    if (Find(productId) == nullptr || orderId.empty()) return false;
    // The store repeats its message until it hears back; the order's grant runs once.
    if (FindOrder(orderId) != nullptr) return true;
    // Granting and registering finish independently: the pending entry goes once the grant is
    // done, the send flag once the post succeeds. The purchase itself stays, which is how a repeat
    // is recognised.
    purchases_.push_back(Purchase{orderId, productId, true});
    pending_.push_back(orderId);
    return true;
}

// The order of fields here must match Load; a change to it needs a new VERSION, or older blocks
// would be misread.
ByteArray BillingManager::Write() const {
    std::lock_guard<std::mutex> hold(lock_);
    Out out;
    out.Int(VERSION);
    std::vector<const Product*> owned;
    for (const Product& p : products_)
        if (p.owned) owned.push_back(&p);
    out.Int(static_cast<int32_t>(owned.size()));
    for (const Product* p : owned)
        out.Text(p->id.ToUtf8());
    out.Int(static_cast<int32_t>(purchases_.size()));
    for (const Purchase& p : purchases_) {
        out.Text(p.orderId);
        out.Text(p.productId.ToUtf8());
        out.Byte(p.send);
    }
    out.Int(static_cast<int32_t>(pending_.size()));
    for (const std::string& id : pending_)
        out.Text(id);
    return out.Done();
}

// Everything is parsed into locals and End has passed before the lock is taken, so a damaged block
// leaves the current state as it was. Owned ids that the product table lacks are dropped.
void BillingManager::Load(const ByteArray& bytes) {
    In in(bytes, "system");
    if (const int32_t v = in.Int(); v != VERSION) in.Bad("version " + std::to_string(v));
    std::vector<String> owned(static_cast<size_t>(in.Count(4)));
    for (String& id : owned)
        id = String::FromUtf8(in.Text());
    // An entry takes at least 9 bytes: two text lengths of 4 and one flag.
    std::vector<Purchase> purchases(static_cast<size_t>(in.Count(9)));
    for (Purchase& p : purchases) {
        p.orderId = in.Text();
        p.productId = String::FromUtf8(in.Text());
        p.send = in.Byte();
    }
    std::vector<std::string> pending(static_cast<size_t>(in.Count(4)));
    for (std::string& id : pending) {
        id = in.Text();
        const bool known = std::any_of(purchases.begin(), purchases.end(),
                                       [&](const Purchase& p) { return p.orderId == id; });
        // UpdateApplyTask finds the product of a pending order through its purchase, so an id
        // without one could never be granted.
        if (!known) in.Bad("pending grant " + id + " has no purchase");
    }
    in.End();
    std::lock_guard<std::mutex> hold(lock_);
    for (Product& p : products_)
        p.owned = std::find(owned.begin(), owned.end(), p.id) != owned.end();
    purchases_ = std::move(purchases);
    pending_ = std::move(pending);
}

ByteArray BillingManager::WriteGame() const {
    std::lock_guard<std::mutex> hold(lock_);
    Out out;
    out.Int(VERSION);
    out.Int(slot_);
    out.Int(static_cast<int32_t>(gameGrants_.size()));
    for (const String& id : gameGrants_)
        out.Text(id.ToUtf8());
    std::vector<const Product*> provision;
    for (const Product& p : products_)
        if (p.provision) provision.push_back(&p);
    out.Int(static_cast<int32_t>(provision.size()));
    for (const Product* p : provision)
        out.Text(p->id.ToUtf8());
    return out.Done();
}

// Like Load, it changes nothing until the whole block has been read. Provision is set afresh on
// every product, so one absent from the block loses it.
void BillingManager::LoadGame(const ByteArray& bytes) {
    In in(bytes, "game");
    if (const int32_t v = in.Int(); v != VERSION) in.Bad("version " + std::to_string(v));
    const int32_t slot = in.Int();
    if (slot < -1 || slot > 1) in.Bad("slot " + std::to_string(slot));
    std::vector<String> grants(static_cast<size_t>(in.Count(4)));
    for (String& id : grants)
        id = String::FromUtf8(in.Text());
    std::vector<String> provision(static_cast<size_t>(in.Count(4)));
    for (String& id : provision)
        id = String::FromUtf8(in.Text());
    in.End();
    std::lock_guard<std::mutex> hold(lock_);
    slot_ = slot;
    gameGrants_ = std::move(grants);
    for (Product& p : products_)
        p.provision = std::find(provision.begin(), provision.end(), p.id) != provision.end();
}

// A new game starts provisioned with exactly what is owned, then receives the orders still
// pending. Those grants are listed under this game because the old list is cleared first.
void BillingManager::NewGame(int32_t slot) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        slot_ = slot;
        gameGrants_.clear();
        for (Product& p : products_)
            p.provision = p.owned;
    }
    // The block above has released `lock_` by now; UpdateApplyTask takes it again and would
    // deadlock otherwise.
    UpdateApplyTask(false);
}

// Only adds provision for owned products; it takes none away, unlike NewGame, which resets it.
void BillingManager::UpdateBillingItems(bool /*detail*/) {
    std::lock_guard<std::mutex> hold(lock_);
    for (Product& p : products_)
        if (p.owned) p.provision = true;
}

// Works through pending orders from the oldest and returns how many were granted. With `notice`
// set, `notices_` is emptied first and then holds the product names of this run only.
int32_t BillingManager::UpdateApplyTask(bool notice) {
    std::lock_guard<std::mutex> hold(lock_);
    if (notice) notices_.clear();
    int32_t applied = 0;
    while (!pending_.empty()) {
        // A copy, because the id is still used after the entry it came from may be erased.
        const std::string orderId = pending_.front();
        const Purchase* purchase = FindOrder(orderId);
        const Product* product = purchase != nullptr ? Find(purchase->productId) : nullptr;
        if (product == nullptr) {
            // A product the table no longer sells: nothing to give.
            tfw::Log::Info(String::FromUtf8("shop: order " + orderId + " is for no product; dropped"));
            pending_.erase(pending_.begin());
            continue;
        }
        // With no callback set, the remaining orders stay pending for a later call.
        if (!grant_) break;
        // The callback runs with `lock_` held, so it must not call back into methods here that
        // take the lock. The order is erased only after it returns; if it throws, the same order
        // is first in line next time.
        grant_(*product);  // a failure keeps the order pending
        pending_.erase(pending_.begin());
        ++applied;
        for (Product& p : products_)
            if (p.id == product->id && p.kind == MyBilling::KIND_UNLOCK) p.owned = true;
        gameGrants_.push_back(product->id);
        if (notice) notices_.push_back(product->name);
    }
    return applied;
}

// Copies the unsent orders under the lock, then posts them one by one. With no address set it
// returns at once and the orders stay unsent.
void BillingManager::ConnectRegistMarketPurchase() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> posts;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (registUrl_.empty()) return;
        for (const Purchase& p : purchases_) {
            if (!p.send) continue;
            const std::string body = "order=" + p.orderId + "&product=" + p.productId.ToUtf8();
            posts.emplace_back(p.orderId, std::vector<uint8_t>(body.begin(), body.end()));
        }
    }
    // Posted without the lock: the store's messages may come in meanwhile.
    for (const auto& [orderId, body] : posts) {
        const host::WebReply reply = host::GetWebClient().Send(registUrl_, &body, kReplyMax);
        // The first failure ends the run. Orders posted before it already have their flag cleared,
        // so a later call sends only the rest.
        if (!reply.ok)
            throw tfw::IOException(
                String::FromUtf8("purchase " + orderId + " was not registered: " + reply.error));
        std::lock_guard<std::mutex> hold(lock_);
        // Looked up again by id, since `purchases_` may have grown or been replaced while the lock
        // was free.
        for (Purchase& p : purchases_)
            if (p.orderId == orderId) p.send = false;
    }
}

}  // namespace game
