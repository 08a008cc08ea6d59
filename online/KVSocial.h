// Seam of sharing: the share sheet with the invitation text and the store link.
#pragma once

class KVSocial {
public:
    static void ShareOneLink() { ++shares; }
    static inline int shares = 0;
};
