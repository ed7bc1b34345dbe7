// The single path of every balance change, and the record of one-time rewards already paid.
#include "data/PlayerData.h"

#include <limits>

#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// The prefix keeps claim records apart from the balance keys in the same store.
std::string ClaimPref(std::string_view claimKey) { return "Claim_" + std::string(claimKey); }

// These names must be ones SetIntValue accepts: it ignores any other key, yet Credit would still
// return true. Null makes Credit refuse the currency.
const char* BalanceKey(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "PlayerGold";
    case Currency::DIAMOND: return "PlayerDiamond";
    case Currency::LIVE: return "PlayerLive";
    default: return nullptr;
    }
}

} // namespace

// An empty key means a repeatable change, so it never counts as paid; a key with no record reads
// as 0, unpaid.
bool PlayerData::IsClaimed(std::string_view claimKey) {
    return !claimKey.empty() && PlayerPrefs::GetInt(ClaimPref(claimKey), 0) != 0;
}

void PlayerData::MarkClaimed(std::string_view claimKey) {
    if (!claimKey.empty()) PlayerPrefs::SetInt(ClaimPref(claimKey), 1);
}

bool PlayerData::Credit(Currency currency, int amount, std::string_view source, std::string_view claimKey) {
    const std::string what = ToName(currency) + " " + (amount >= 0 ? "+" : "") + std::to_string(amount) +
                             " source=" + std::string(source) + (claimKey.empty() ? "" : " claim=" + std::string(claimKey));
    const char* key = BalanceKey(currency);
    if (!key) {
        Debug::LogWarning("Credit refused, not a balance: " + what);
        return false;
    }
    if (IsClaimed(claimKey)) {
        Debug::LogWarning("Credit refused, already paid: " + what);
        return false;
    }
    const int balance = currency == Currency::GOLD ? Gold : currency == Currency::DIAMOND ? Diamond : Live;
    // Widening before the negation keeps the lowest int from overflowing. With 50 gold, -50 passes
    // and leaves 0, while -51 is refused.
    if (amount < 0 && (currency == Currency::LIVE || -static_cast<long long>(amount) > balance)) {
        Debug::LogWarning("Credit refused, balance " + std::to_string(balance) + ": " + what);
        return false;
    }
    const long long sum = static_cast<long long>(balance) + amount;
    // A gain past the int range stops at the maximum instead of wrapping: 2147483600 + 100 gives
    // 2147483647. The spend check above already rules out a sum too low for int.
    const int next = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    // The claim is written before the balance: a crash between the two loses a reward rather than
    // paying it twice.
    MarkClaimed(claimKey);
    Debug::Log("Credit " + what + " -> " + std::to_string(next));
    SetIntValue(key, next);
    return true;
}
