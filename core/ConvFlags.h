#pragma once
// The four conversion flags a window's choice gives, as one value that travels from the
// windows through the runs and routes down to where the library's codes are made of it.

struct ConvFlags {
    bool bCode = false;   // convert the characters (else the vocabulary only)
    bool bPhrase = false; // apply the vocabulary
    bool bB52GB = false;  // the source is Traditional, the target Simplified
    bool bL2R = false;    // the vocabulary toward Simplified usage (with bPhrase)

    bool operator==(const ConvFlags&) const = default;
};
